#include "filemanagement/pages/file_downloader_page.h"

#include "components/accessibility.h"
#include "components/app_scaffold.h"
#include "components/card_component.h"
#include "components/language_change.h"
#include "filemanagement/pages/export_overview_widget.h"
#include "jobs/jobs_cubit.h"
#include "jobs/util/job_context.h"
#include "l10n/s.h"
#include "material_icons.h"
#include "theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qorvin {

FileDownloaderPage::FileDownloaderPage(JobsCubit &jobs, QString path, QString name,
                                       ProcessingState status, QWidget *parent)
    : QWidget(parent)
    , jobs_(jobs)
    , path_(std::move(path))
    , name_(std::move(name))
    , status_(status)
    , download_(new QPushButton) {
    setObjectName(QStringLiteral("FileDownloaderPage"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    auto *title = new QLabel(body);
    title->setFont(theme::font(theme::TextStyle::titleLarge));
    column->addWidget(title);
    auto *subtitle = new QLabel(body);
    column->addWidget(subtitle);

    // The button holds its own two lines, both white on the primary colour.
    download_->setParent(body);
    download_->setObjectName(QStringLiteral("DownloadAllButton"));
    download_->setCursor(Qt::PointingHandCursor);
    download_->setFocusPolicy(Qt::StrongFocus);
    download_->setMinimumHeight(96);
    download_->setStyleSheet(QStringLiteral("QPushButton#DownloadAllButton { background: %1;"
                                            " border: none; border-radius: 12px; }"
                                            "QPushButton#DownloadAllButton:focus { border: 3px "
                                            "solid %2; }")
                                 .arg(theme::css(theme::primary), theme::css(theme::onSurface)));
    auto *inner = new QHBoxLayout(download_);
    inner->setContentsMargins(24, 16, 24, 16);
    inner->setSpacing(16);
    auto *icon = new QLabel(download_);
    icon->setPixmap(material_icons::pixmap(QStringLiteral("download"), Qt::white, 36));
    accessibility::markDecorative(icon);
    inner->addWidget(icon);
    auto *texts = new QVBoxLayout();
    auto *buttonTitle = new QLabel(download_);
    buttonTitle->setFont(theme::font(18, QFont::Medium));
    buttonTitle->setStyleSheet(QStringLiteral("color: white;"));
    auto *buttonSubtitle = new QLabel(download_);
    buttonSubtitle->setStyleSheet(QStringLiteral("color: white;"));
    texts->addWidget(buttonTitle);
    texts->addWidget(buttonSubtitle);
    inner->addLayout(texts, 1);
    for (QLabel *label : {buttonTitle, buttonSubtitle})
        label->setProperty("plainText", true);
    column->addWidget(download_);
    // The download belongs to finished exports; every export has its overview.
    subtitle->setVisible(status_ == ProcessingState::allDone);
    download_->setVisible(status_ == ProcessingState::allDone);
    overview_ = new ExportOverviewWidget(path_, body);
    column->addWidget(overview_);
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page scrolls to whichever control has the focus; the area itself is no Tab stop
    // (it would be one without a name).
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(body);
    auto *scaffold = new AppScaffold(QString(), new CardComponent(scroll));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);

    onLanguageChange(this, [=, this] {
        scaffold->setTitle(S().downloader());
        title->setText(S().extractorProcessTitle());
        subtitle->setText(S().downloaderSubtitle());
        buttonTitle->setText(S().downloaderDownloadZipTitle());
        buttonSubtitle->setText(S().downloaderDownloadZipSubtitle());
        download_->setAccessibleName(S().downloaderDownloadZipTitle());
        download_->setAccessibleDescription(S().downloaderDownloadZipSubtitle());
    });

    connect(download_, &QPushButton::clicked, this, [this] {
        jobs_.download(path_, name_);
        // Told at once, whatever the copy's outcome: failures show nowhere else either.
        if (RootContext *context = currentRootContext())
            context->showMessage(S().downloaderScaffoldMessageConfirm(), false);
    });
}

} // namespace qorvin
