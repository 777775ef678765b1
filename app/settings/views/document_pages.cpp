#include "settings/views/document_pages.h"

#include "components/app_scaffold.h"
#include "components/card_component.h"
#include "components/language_change.h"
#include "config/env.h"
#include "l10n/s.h"
#include "settings/views/web_page_viewer.h"

#include <QVBoxLayout>

namespace qorvin {

DocumentPage::DocumentPage(std::function<QString()> title, const QString &path, QWidget *parent)
    : QWidget(parent)
    , viewer_(new WebPageViewer(documentUrl(path))) {
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 0);
    column->addWidget(new CardComponent(viewer_));
    auto *scaffold = new AppScaffold(title(), body);
    onLanguageChange(scaffold, [this, scaffold, title] {
        scaffold->setTitle(title());
        viewer_->setDocumentName(title());
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
}

QUrl DocumentPage::documentUrl(const QString &path) {
    QString base;
    try {
        base = Env::websiteBaseUrl();
    } catch (const EnvError &) {
        // Without a configuration there is no site to show.
    }
    while (base.endsWith(u'/'))
        base.chop(1);
    return QUrl(base + path);
}

HelpPage::HelpPage(QWidget *parent)
    : DocumentPage([] { return S().help(); }, QStringLiteral("/documentation"), parent) {}

PrivacyPolicyPage::PrivacyPolicyPage(QWidget *parent)
    : DocumentPage([] { return S().privacy(); }, QStringLiteral("/privacy-policy"), parent) {}

TermsAndConditions::TermsAndConditions(QWidget *parent)
    : DocumentPage([] { return S().terms(); }, QStringLiteral("/termsofservice"), parent) {}

} // namespace qorvin
