#pragma once

#include <QUrl>
#include <QWidget>

namespace qorvin {

class CircularProgressIndicator;
class WebViewFactory;

// The web view plugin, loaded on first use; null when no web engine can be loaded.
WebViewFactory *webViewFactory();

// Shows one web address in an embedded web view, with a progress indicator until the first
// document has finished loading. The web engine is started when the viewer is first shown.
class WebPageViewer : public QWidget {
    Q_OBJECT
public:
    explicit WebPageViewer(QUrl url, QWidget *parent = nullptr);

    QUrl url() const { return url_; }
    bool isLoading() const { return isLoading_; }
    // The embedded view; null until the viewer has been shown (or when no web engine exists).
    QWidget *webView() const { return view_; }
    CircularProgressIndicator *indicator() const { return indicator_; }

    // Whether the web engine has been loaded into this process.
    static bool engineLoaded();

Q_SIGNALS:
    void pageFinished();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private Q_SLOTS:
    void onLoadFinished(bool ok);

private:
    void place();

    QUrl url_;
    bool isLoading_ = true;
    QWidget *view_ = nullptr;
    CircularProgressIndicator *indicator_;
};

} // namespace qorvin
