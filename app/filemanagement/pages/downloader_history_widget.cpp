#include "filemanagement/pages/downloader_history_widget.h"

#include "app_logger.h"
#include "components/async_button.h"
#include "components/card_component.h"
#include "components/circular_progress_indicator.h"
#include "components/confirmation_dialog.h"
#include "components/dialog_finished.h"
#include "components/file_status_trailing.h"
#include "components/language_change.h"
#include "components/list_text.h"
#include "components/row_widget.h"
#include "jobs/jobs_cubit.h"
#include "jobs/util/job_context.h"
#include "l10n/s.h"
#include "material_icons.h"
#include "routes.h"
#include "settings/settings_cubit.h"
#include "store/export_removal.h"
#include "store/store_history_loader.h"
#include "store/verification_message.h"
#include "theme.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace qorvin {

namespace {

constexpr int kDocumentIconSize = 20;

QColor documentColour(ProcessingState state) {
    if (state == ProcessingState::allDone)
        return theme::tertiary;
    if (state == ProcessingState::error)
        return theme::error;
    return theme::onSurface;
}

void showMessage(const QString &text, bool isError) {
    if (RootContext *context = currentRootContext())
        context->showMessage(text, isError);
}

} // namespace

DownloaderHistoryWidget::DownloaderHistoryWidget(QString dataRoot, JobsCubit &jobs,
                                                 SettingsCubit &settings, Router &router,
                                                 QWidget *parent, std::chrono::milliseconds period)
    : QWidget(parent)
    , jobs_(jobs)
    , settings_(settings)
    , router_(router)
    , loader_(new StoreHistoryLoader(std::move(dataRoot), this))
    , _timer(new QTimer(this)) {
    setObjectName(QStringLiteral("DownloaderHistoryWidget"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    spinner_ = new CircularProgressIndicator(32, 3, theme::primary, body);
    column->addWidget(spinner_, 1, Qt::AlignCenter);

    content_ = new QWidget(body);
    auto *contentColumn = new QVBoxLayout(content_);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(12);
    auto *header = new QHBoxLayout();
    auto *title = new QLabel(content_);
    title->setFont(theme::font(theme::TextStyle::titleLarge));
    header->addWidget(title, 1);
    downloadsFolder_ =
        new AsyncButton({QString(), QStringLiteral("folder"), AsyncButtonStyle::small, true,
                         [this]() -> QCoro::Task<> { co_await chooseDownloadsFolder(); }},
                        content_);
    header->addWidget(downloadsFolder_);
    contentColumn->addLayout(header);
    onLanguageChange(this, [this, title] {
        title->setText(S().historyTitle());
        downloadsFolder_->setText(S().historyDownloadDir());
        downloadsFolder_->setAccessibleName(S().historyDownloadDir());
    });

    auto *scroll = new QScrollArea(content_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    onLanguageChange(scroll, [scroll] { scroll->setAccessibleName(S().historyTitle()); });
    auto *holder = new QWidget;
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    groupsLayout_ = new QVBoxLayout();
    groupsLayout_->setSpacing(8);
    holderColumn->addLayout(groupsLayout_);
    holderColumn->addStretch(1);
    scroll->setWidget(holder);
    contentColumn->addWidget(scroll, 1);
    column->addWidget(content_, 1);
    content_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CardComponent(body));

    connect(loader_, &StoreHistoryLoader::loaded, this, &DownloaderHistoryWidget::present);
    connect(loader_, &StoreHistoryLoader::failed, this, [](const QString &error) {
        AppLogger::instance().e(QStringLiteral("History scan failed: ") + error);
    });
    connect(_timer, &QTimer::timeout, this, &DownloaderHistoryWidget::_loadDirectories);
    _loadDirectories();
    _timer->start(period);
}

void DownloaderHistoryWidget::_loadDirectories() {
    loader_->reload();
}

void DownloaderHistoryWidget::present(const DirectoryMap &map) {
    const bool first = isLoading_;
    isLoading_ = false;
    if (first) {
        spinner_->hide();
        content_->show();
    }
    // An unchanged store keeps the widgets, their focus and the open pop-ups.
    if (first || !(map == _directoryMap)) {
        const DirectoryMap old = std::exchange(_directoryMap, map);
        rebuildList(first ? DirectoryMap{} : old);
    }
    Q_EMIT reloaded();
}

void DownloaderHistoryWidget::dropGroup(const QString &date) {
    if (QWidget *group = groups_.take(date)) {
        groupsLayout_->removeWidget(group);
        group->hide();
        group->deleteLater();
    }
    headers_.remove(date);
    rows_.remove(date);
}

void DownloaderHistoryWidget::rebuildList(const DirectoryMap &old) {
    for (const QString &date : groups_.keys()) {
        const auto now = _directoryMap.directories.find(date);
        const auto before = old.directories.find(date);
        if (now == _directoryMap.directories.end() || before == old.directories.end() ||
            !(now->second == before->second))
            dropGroup(date);
    }
    int index = 0;
    for (const auto &[date, exports] : _directoryMap.directories) {
        QWidget *group = groups_.value(date);
        if (!group) {
            group = makeGroup(date, exports);
            groups_.insert(date, group);
        } else {
            groupsLayout_->removeWidget(group);
        }
        groupsLayout_->insertWidget(index++, group);
    }
}

QWidget *DownloaderHistoryWidget::makeGroup(const QString &date,
                                            const DirectoryMap::Exports &exports) {
    auto *group = new QFrame;
    group->setObjectName(QStringLiteral("HistoryDateGroup"));
    group->setStyleSheet(QStringLiteral("QFrame#HistoryDateGroup { border: 1px solid %1;"
                                        " border-radius: 8px; background: white; }")
                             .arg(theme::css(theme::outline)));
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(4);

    auto *header = new QToolButton(group);
    header->setText(date);
    header->setAccessibleName(date);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setCheckable(true);
    header->setFocusPolicy(Qt::StrongFocus);
    header->setAutoRaise(true);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setFont(theme::font(theme::TextStyle::titleMedium));
    header->setLayoutDirection(Qt::RightToLeft);
    header->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 8px; text-align: "
                                         "left; color: %1; }")
                              .arg(theme::css(theme::onSurface)));
    column->addWidget(header);

    auto *rows = new QWidget(group);
    auto *rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(8, 0, 8, 8);
    rowsColumn->setSpacing(6);
    column->addWidget(rows);

    // Rows are made when the group is first opened: a long history is mostly closed groups.
    const auto apply = [this, date, exports, header, rows, rowsColumn](bool open) {
        if (open && rowsColumn->isEmpty()) {
            for (const auto &[name, data] : exports)
                rowsColumn->addWidget(makeRow(date, name, data));
        }
        rows->setVisible(open);
        header->setIcon(material_icons::icon(open ? QStringLiteral("expand_less")
                                                  : QStringLiteral("expand_more"),
                                             theme::onSurface, 20));
    };
    const bool open = expanded_.value(date, false);
    header->setChecked(open);
    apply(open);
    connect(header, &QToolButton::toggled, this, [this, date, apply](bool checked) {
        expanded_[date] = checked;
        apply(checked);
    });
    headers_.insert(date, header);
    return group;
}

QWidget *DownloaderHistoryWidget::makeRow(const QString &date, const QString &name,
                                          const DirectoryData &data) {
    auto *icon = new QLabel;
    icon->setPixmap(material_icons::pixmap(QStringLiteral("description"),
                                           documentColour(data.state), kDocumentIconSize));
    auto *title = new ListText(name, data.state);
    const QString path = data.path;
    FileStatusWidget::Actions actions;
    actions.remove = [this, date, name, path] { remove(date, name, path); };
    actions.retry = [this, path] {
        jobs_.analyze({path});
        _loadDirectories();
    };
    actions.openDownload = [this, date, name, path] {
        FileDownloaderRoute{{}, path, date, name, processingStateName(ProcessingState::allDone)}
            .replace(router_);
    };
    actions.verify = [this, date, name, path] { verify(date, name, path); };
    auto *status = new FileStatusWidget(data, actions);
    rows_[date].insert(name, status);
    return new RowWidget(icon, title, status);
}

QToolButton *DownloaderHistoryWidget::dateHeader(const QString &date) const {
    return headers_.value(date, nullptr);
}

FileStatusWidget *DownloaderHistoryWidget::statusOf(const QString &date,
                                                    const QString &name) const {
    return rows_.value(date).value(name, nullptr);
}

void DownloaderHistoryWidget::setExpanded(const QString &date, bool expanded) {
    if (QToolButton *header = dateHeader(date))
        header->setChecked(expanded);
    else
        expanded_[date] = expanded;
}

QCoro::Task<> DownloaderHistoryWidget::remove(QString date, QString name, QString path) {
    QPointer<DownloaderHistoryWidget> self(this);
    auto *content = new QLabel(S().historyDeleteConfirm());
    content->setWordWrap(true);
    const std::optional<bool> confirmed =
        co_await ConfirmationDialog::show(window(), S().historyDelete(), content,
                                          S().historyDeleteConfirmYes(), S().historyDeleteCancel());
    if (!self || confirmed != true)
        co_return;
    bool removed = true;
    try {
        co_await removeExport(path);
    } catch (const std::exception &error) {
        AppLogger::instance().e(QString::fromUtf8(error.what()));
        removed = false;
    }
    if (!self)
        co_return;
    if (!removed) {
        showMessage(S().historyRemoveFailed(), true);
    } else if (auto found = _directoryMap.directories.find(date);
               found != _directoryMap.directories.end()) {
        const DirectoryMap old = _directoryMap;
        found->second.erase(name);
        rebuildList(old);
    }
    _loadDirectories();
}

QCoro::Task<> DownloaderHistoryWidget::verify(QString date, QString name, QString path) {
    QPointer<DownloaderHistoryWidget> self(this);
    // A rescan may replace the row while the check runs: find the button again afterwards.
    const auto setBusy = [&](bool busy) {
        if (FileStatusWidget *status = self ? statusOf(date, name) : nullptr)
            if (QPushButton *button = status->verifyButton())
                button->setEnabled(!busy);
    };
    setBusy(true);
    std::optional<VerificationMessage> result;
    try {
        result = verificationMessage(co_await verifyExportInBackground(path));
    } catch (const std::exception &error) {
        AppLogger::instance().e(QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    setBusy(false);
    if (result)
        showMessage(result->text, result->isError);
    else
        showMessage(S().historyVerifyFailed(), true);
}

QCoro::Task<> DownloaderHistoryWidget::chooseDownloadsFolder() {
    QPointer<DownloaderHistoryWidget> self(this);
    QPointer<QFileDialog> dialog = new QFileDialog(window(), S().historyDownloadDir());
    dialog->setObjectName(QStringLiteral("FolderPicker"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->open();
    DialogFinished finished(dialog);
    const std::optional<int> result = co_await finished;
    if (!result)
        co_return;
    const QStringList chosen = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != QDialog::Accepted || chosen.isEmpty() || !self)
        co_return;
    co_await settings_.setDownloadsDirectoryPath(chosen.first());
}

} // namespace qorvin
