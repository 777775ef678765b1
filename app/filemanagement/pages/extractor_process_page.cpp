#include "filemanagement/pages/extractor_process_page.h"

#include "app_logger.h"
#include "components/accessibility.h"
#include "components/app_scaffold.h"
#include "components/async_button.h"
#include "components/card_component.h"
#include "components/confirmation_dialog.h"
#include "components/language_change.h"
#include "filemanagement/pages/upload_size.h"
#include "jobs/extractor_cubit.h"
#include "jobs/job_wait.h"
#include "jobs/jobs_cubit.h"
#include "jobs/util/export_name.h"
#include "jobs/util/job_context.h"
#include "l10n/s.h"
#include "routes.h"
#include "theme.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

namespace qorvin {

namespace {

void showError(const QString &text) {
    if (RootContext *context = currentRootContext())
        context->showMessage(text, true);
}

// One upload: file icon, name, and its size at the right.
QWidget *uploadRow(const FileReference &file) {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 4, 8, 4);
    auto *icon = new QLabel(row);
    icon->setPixmap(QPixmap(QStringLiteral(":/assets/icons/file24.png")));
    accessibility::markDecorative(icon);
    layout->addWidget(icon);
    layout->addWidget(new QLabel(file.name, row), 1);
    auto *size =
        new QLabel(S().extractorProcessFile(uploadSizeNumber(QFileInfo(file.path).size())), row);
    size->setObjectName(QStringLiteral("UploadSize"));
    layout->addWidget(size);
    return row;
}

} // namespace

ExtractorProcessPage::ExtractorProcessPage(JobsCubit &jobs, Router &router,
                                           std::optional<QStringList> files,
                                           std::optional<QString> archive,
                                           std::optional<QString> dir, QWidget *parent)
    : QWidget(parent)
    , jobs_(jobs)
    , router_(router)
    , extractionJob_(jobs.createExtractionJob()) {
    setObjectName(QStringLiteral("ExtractorProcessPage"));
    extractionJob_->setFilePaths(std::move(files));
    extractionJob_->setArchivePath(std::move(archive));
    extractionJob_->setSourceDirectory(std::move(dir));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto *title = new QLabel(body);
    title->setFont(theme::font(theme::TextStyle::titleLarge));
    column->addWidget(title);

    auto *nameRow = new QHBoxLayout();
    auto *nameBox = new QVBoxLayout();
    nameBox->setSpacing(2);
    auto *nameLabel = new QLabel(body);
    nameLabel->setFont(theme::font(theme::TextStyle::bodySmall));
    nameLabel->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::primary)));
    name_ = new QLineEdit(body);
    name_->setObjectName(QStringLiteral("ExportName"));
    name_->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 6px;"
                                        " padding: 10px; font-size: 14px; background: white; }"
                                        "QLineEdit:focus { border: 2px solid %2; }")
                             .arg(theme::css(theme::outline), theme::css(theme::primary)));
    nameLabel->setBuddy(name_);
    nameBox->addWidget(nameLabel);
    nameBox->addWidget(name_);
    nameRow->addLayout(nameBox, 1);
    process_ = new AsyncButton({QString(),
                                {},
                                AsyncButtonStyle::primary,
                                true,
                                [this]() -> QCoro::Task<> { co_await processFiles(); }},
                               body);
    nameRow->addWidget(process_, 0, Qt::AlignBottom);
    column->addLayout(nameRow);
    connect(name_, &QLineEdit::returnPressed, process_, [this] { process_->press(); });

    auto *uploadsTitle = new QLabel(body);
    uploadsTitle->setFont(theme::font(theme::TextStyle::titleMedium));
    column->addWidget(uploadsTitle);
    uploads_ = new QListWidget(body);
    uploads_->setObjectName(QStringLiteral("Uploads"));
    uploads_->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid %1; border-radius: 6px;"
                                           " background: white; }")
                                .arg(theme::css(theme::outline)));
    column->addWidget(uploads_, 1);

    auto *scaffold = new AppScaffold(QString(), new CardComponent(body));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);

    onLanguageChange(this, [=, this] {
        scaffold->setTitle(S().extractor());
        title->setText(S().extractorProcessTitle());
        nameLabel->setText(S().extractorProcessName());
        name_->setPlaceholderText(S().extractorProcessHint());
        name_->setAccessibleName(S().extractorProcessName());
        process_->setText(S().extractorProcessButton());
        process_->setAccessibleName(S().extractorProcessButton());
        uploadsTitle->setText(S().extractorProcessFilesTitle());
        uploads_->setAccessibleName(S().extractorProcessFilesTitle());
        // Sizes are read from disk each time the list is built.
        uploads_->clear();
        for (const FileReference &file : extractionJob_->getFiles()) {
            auto *item = new QListWidgetItem(uploads_);
            QWidget *row = uploadRow(file);
            item->setSizeHint(row->sizeHint());
            item->setData(Qt::AccessibleTextRole, file.name);
            uploads_->setItemWidget(item, row);
        }
    });
}

ExtractorProcessPage::~ExtractorProcessPage() {
    // Left without processing, the job would otherwise wait in the job list's ownership for the
    // rest of the run.
    jobs_.discardExtractionJob(extractionJob_);
}

QCoro::Task<> ExtractorProcessPage::processFiles() {
    const QString name = name_->text();
    // A name of blanks only is no name.
    if (name.trimmed().isEmpty()) {
        showError(S().extractorProcessError());
        co_return;
    }
    // The name becomes one directory inside its date; anything else would put the export where
    // the history never looks.
    if (exportNameProblem(name)) {
        showError(S().extractorProcessNameInvalid());
        co_return;
    }
    QPointer<ExtractorProcessPage> self(this);
    // Asked before the job starts: once it runs, the files go into whatever export has the name.
    if (todaysExportExists(name)) {
        const bool merge = co_await confirmMerge(name);
        if (!self)
            co_return;
        if (!merge) {
            name_->setFocus();
            name_->selectAll();
            co_return;
        }
    }
    const QString exportDir = todaysExportDir(name);
    // The analysis follows at the job level, also when this screen has gone by then.
    jobs_.runExtractionThenAnalysis(extractionJob_, exportDir);
    const JobState end = co_await waitForEnd(extractionJob_);
    if (!self)
        co_return;
    if (end.isCompleted())
        ExtractorHistoryRoute().go(router_);
    else if (!extractionJob_->refusedNames().isEmpty())
        // The export is as it was, so the history has nothing to show: this screen says it.
        showError(S().extractorProcessRefused(
            name, extractionJob_->refusedNames().join(QStringLiteral(", "))));
}

QCoro::Task<bool> ExtractorProcessPage::confirmMerge(QString name) {
    auto *content = new QLabel(S().extractorProcessNameTaken(name));
    content->setObjectName(QStringLiteral("NameTaken"));
    content->setWordWrap(true);
    const std::optional<bool> merge = co_await ConfirmationDialog::show(
        window(), S().extractorProcessNameTakenTitle(), content, S().extractorProcessMerge(),
        S().extractorProcessRename());
    co_return merge == true;
}

} // namespace qorvin
