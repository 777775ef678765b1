#pragma once

#include <QUrl>
#include <QWidget>

class QPushButton;

namespace qorvin {

class CircularProgressIndicator;
class LoadFailurePanel;
class WebViewFactory;

// The web view plugin, loaded on first use; null when no web engine can be loaded.
WebViewFactory *webViewFactory();

// Shows one web address in an embedded web view, with a progress indicator until the first
// document has finished loading. The web engine is started when the viewer is first shown.
// When a document cannot be loaded the viewer stops the indicator and shows its own message in
// the interface language with a Retry button instead of the engine's error page.
class WebPageViewer : public QWidget {
    Q_OBJECT
public:
    explicit WebPageViewer(QUrl url, QWidget *parent = nullptr);

    QUrl url() const { return url_; }
    bool isLoading() const { return isLoading_; }
    // The last load failed and the failure message is shown.
    bool hasFailed() const { return failed_; }
    // The embedded view; null until the viewer has been shown (or when no web engine exists).
    QWidget *webView() const { return view_; }
    CircularProgressIndicator *indicator() const { return indicator_; }
    QWidget *failurePanel() const;
    QPushButton *retryButton() const;

    // What screen readers call the document (the page's title).
    void setDocumentName(const QString &name);

    // Whether the web engine has been loaded into this process.
    static bool engineLoaded();

Q_SIGNALS:
    void pageFinished();
    void loadFailed();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private Q_SLOTS:
    void onLoadFinished(bool ok);

private:
    void place();
    void showFailure();
    void retry();

    QUrl url_;
    bool isLoading_ = true;
    bool failed_ = false;
    QString documentName_;
    QWidget *view_ = nullptr;
    CircularProgressIndicator *indicator_;
    LoadFailurePanel *failure_;
};

} // namespace qorvin
