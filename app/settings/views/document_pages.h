#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace qorvin {

class WebPageViewer;

// A page showing one document of the maker's web site in a card.
class DocumentPage : public QWidget {
    Q_OBJECT
public:
    // `title` is asked again whenever the language changes; `path` is the document's path on
    // the site ("/documentation").
    DocumentPage(std::function<QString()> title, const QString &path, QWidget *parent = nullptr);

    WebPageViewer *viewer() const { return viewer_; }

    // The site's base address followed by `path`.
    static QUrl documentUrl(const QString &path);

private:
    WebPageViewer *viewer_;
};

class HelpPage : public DocumentPage {
    Q_OBJECT
public:
    explicit HelpPage(QWidget *parent = nullptr);
};

class PrivacyPolicyPage : public DocumentPage {
    Q_OBJECT
public:
    explicit PrivacyPolicyPage(QWidget *parent = nullptr);
};

class TermsAndConditions : public DocumentPage {
    Q_OBJECT
public:
    explicit TermsAndConditions(QWidget *parent = nullptr);
};

} // namespace qorvin
