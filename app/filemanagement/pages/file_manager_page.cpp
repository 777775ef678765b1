#include "filemanagement/pages/file_manager_page.h"

#include "components/app_scaffold.h"
#include "components/card_component.h"
#include "components/language_change.h"
#include "filemanagement/pages/downloader_history_widget.h"
#include "filemanagement/pages/drag_drop_widget.h"
#include "filemanagement/pages/sd_cards_connection_widget.h"
#include "filemanagement/pages/staging_copies_widget.h"
#include "l10n/s.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qorvin {

namespace {
// Below this page height the panels close up: on a 1366x768 laptop and in the 1400x900
// window the app opens with on larger screens.
constexpr int kCompactBelow = 1000;
constexpr int kTopHeight = 280;
constexpr int kCompactTopHeight = 190;
} // namespace

FileManagerPage::FileManagerPage(Places places, JobsCubit &jobs, SdCardsCubit &cards,
                                 SettingsCubit &settings, Router &router, QWidget *parent,
                                 std::chrono::milliseconds rescanPeriod)
    : QWidget(parent) {
    setObjectName(QStringLiteral("FileManagerPage"));
    auto *body = new QWidget;
    column_ = new QVBoxLayout(body);
    auto *column = column_;
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(16);

    auto *top = new QHBoxLayout();
    top->setSpacing(16);
    drop_ = new DragDropWidget(router, body);
    cards_ = new SdCardsConnectionWidget(cards, jobs, router, body);
    top->addWidget(drop_, 1);
    top->addWidget(cards_, 1);
    auto *topHolder = top_ = new QWidget(body);
    topHolder->setLayout(top);
    top->setContentsMargins(0, 0, 0, 0);
    column->addWidget(topHolder);

    staging_ = new StagingCopiesWidget(places.stagingRoot, router, body);
    column->addWidget(staging_);
    history_ =
        new DownloaderHistoryWidget(places.dataRoot, jobs, settings, router, body, rescanPeriod);
    column->addWidget(history_, 1);
    // Card copies change when exports are made from them; look again with every rescan.
    connect(history_, &DownloaderHistoryWidget::reloaded, staging_, &StagingCopiesWidget::reload);

    auto *scaffold = new AppScaffold(QString(), body);
    onLanguageChange(scaffold, [scaffold] { scaffold->setTitle(S().extractorHomeTitle()); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
    setCompact(false);
}

void FileManagerPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    setCompact(height() < kCompactBelow);
}

void FileManagerPage::setCompact(bool compact) {
    if (compact == compact_ && top_->minimumHeight() > 0)
        return;
    compact_ = compact;
    for (CardComponent *card : findChildren<CardComponent *>())
        card->setCompact(compact);
    drop_->setCompact(compact);
    column_->setSpacing(compact ? 8 : 16);
    column_->setContentsMargins(16, 0, 16, compact ? 8 : 16);
    // As tall as the drop area's texts need in the longest language.
    top_->setMinimumHeight(compact ? kCompactTopHeight : kTopHeight);
}

} // namespace qorvin
