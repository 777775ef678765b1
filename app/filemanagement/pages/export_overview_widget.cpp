#include "filemanagement/pages/export_overview_widget.h"

#include "app_logger.h"
#include "components/async_button.h"
#include "components/circular_progress_indicator.h"
#include "components/language_change.h"
#include "filemanagement/pages/export_timeline_chart.h"
#include "filemanagement/pages/overview_format.h"
#include "filemanagement/pages/recordings_table_model.h"
#include "jobs/util/job_context.h"
#include "l10n/s.h"
#include "store/unreadable_text.h"
#include "store/verification_message.h"
#include "theme.h"

#include <QCoroFuture>
#include <QDesktopServices>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace qorvin {

namespace {

QLabel *sectionTitle(QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setFont(theme::font(theme::TextStyle::titleMedium));
    return label;
}

QLabel *valueLabel(const QString &text) {
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Kept out of the coroutines: GCC 12 mishandles temporaries built inside a coroutine body.
QFuture<ExportOverview> readOverviewInBackground(const QString &exportDir) {
    return QtConcurrent::run([exportDir] { return buildExportOverview(exportDir); });
}

void logFailure(const std::exception &failure) {
    AppLogger::instance().e(QStringLiteral("The export overview failed: ") +
                            QString::fromUtf8(failure.what()));
}

void showMessage(const QString &text, bool isError) {
    if (RootContext *context = currentRootContext())
        context->showMessage(text, isError);
}

QString sourceText(const ManifestReading &reading) {
    if (std::holds_alternative<NoManifest>(reading))
        return S().overviewNoManifest();
    if (const auto *invalid = std::get_if<InvalidManifest>(&reading))
        return S().overviewInvalidManifest(manifestProblemText(invalid->problem));
    const ManifestSource &source = std::get<ExportManifest>(reading).source;
    switch (source.kind) {
    case ManifestSource::Kind::card:
        return S().overviewSourceCard(source.volumeName, source.volumeUuid);
    case ManifestSource::Kind::archive:
        return S().overviewSourceArchive(source.archiveName, source.archiveSha256);
    case ManifestSource::Kind::stagingFolder:
        return S().overviewSourceStaging();
    case ManifestSource::Kind::files:
        break;
    }
    return S().overviewSourceFiles();
}

QString reportText(const OverviewReport &report) {
    switch (report.state) {
    case OverviewReport::State::absent:
        return S().overviewReportAbsent();
    case OverviewReport::State::unreadable:
        return S().overviewReportUnreadable();
    case OverviewReport::State::read:
        break;
    }
    return S().overviewReportRead(S().overviewRecordingCount(report.reported),
                                  S().overviewRefusedCount(report.refused));
}

} // namespace

ExportOverviewWidget::ExportOverviewWidget(QString exportDir, QWidget *parent)
    : ExportOverviewWidget(std::move(exportDir), true, parent) {}

ExportOverviewWidget::ExportOverviewWidget(const ExportOverview &overview, QWidget *parent)
    : ExportOverviewWidget(overview.exportDir, false, parent) {
    present(overview);
}

ExportOverviewWidget::ExportOverviewWidget(QString exportDir, bool load, QWidget *parent)
    : QWidget(parent)
    , exportDir_(std::move(exportDir)) {
    setObjectName(QStringLiteral("ExportOverviewWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    spinner_ = new CircularProgressIndicator(32, 3, theme::primary, this);
    layout->addWidget(spinner_, 0, Qt::AlignCenter);
    content_ = new QWidget(this);
    content_->hide();
    layout->addWidget(content_);
    auto *column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    summaryTitle_ = sectionTitle(content_);
    column->addWidget(summaryTitle_);
    summary_ = new QFormLayout();
    summary_->setHorizontalSpacing(24);
    summary_->setVerticalSpacing(6);
    column->addLayout(summary_);

    auto *timelineHeader = new QHBoxLayout();
    timelineTitle_ = sectionTitle(content_);
    timelineHeader->addWidget(timelineTitle_, 1);
    tableToggle_ = new QPushButton(content_);
    tableToggle_->setObjectName(QStringLiteral("ShowAsTableToggle"));
    tableToggle_->setCheckable(true);
    timelineHeader->addWidget(tableToggle_);
    column->addLayout(timelineHeader);
    timelineHelp_ = new QLabel(content_);
    timelineHelp_->setWordWrap(true);
    timelineHelp_->setFont(theme::font(theme::TextStyle::bodySmall));
    column->addWidget(timelineHelp_);
    views_ = new QStackedWidget(content_);
    chart_ = new ExportTimelineChart(views_);
    model_ = new RecordingsTableModel(this);
    table_ = new QTableView(views_);
    table_->setObjectName(QStringLiteral("RecordingsTable"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Column widths from the first rows: measuring thousands of dates would hold the page up.
    table_->horizontalHeader()->setResizeContentsPrecision(64);
    table_->verticalHeader()->setDefaultSectionSize(24);
    table_->setMinimumHeight(260);
    views_->addWidget(chart_);
    views_->addWidget(table_);
    column->addWidget(views_);
    // Only the shown one is in the accessibility tree: the table, once asked for.
    connect(tableToggle_, &QPushButton::toggled, this, [this](bool asTable) {
        views_->setCurrentWidget(asTable ? static_cast<QWidget *>(table_) : chart_);
    });

    gapsTitle_ = sectionTitle(content_);
    column->addWidget(gapsTitle_);
    gapList_ = new QListWidget(content_);
    gapList_->setObjectName(QStringLiteral("GapList"));
    gapList_->setMaximumHeight(140);
    gapList_->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(gapList_);

    outputsTitle_ = sectionTitle(content_);
    column->addWidget(outputsTitle_);
    outputRows_ = new QVBoxLayout();
    outputRows_->setSpacing(4);
    column->addLayout(outputRows_);
    showInFolder_ = new QPushButton(content_);
    showInFolder_->setObjectName(QStringLiteral("ShowInFolderButton"));
    connect(showInFolder_, &QPushButton::clicked, this, [this] {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(exportDir_)))
            showMessage(S().overviewOpenFailed(exportDir_), true);
    });
    column->addWidget(showInFolder_, 0, Qt::AlignLeft);

    integrityTitle_ = sectionTitle(content_);
    column->addWidget(integrityTitle_);
    verificationResult_ = valueLabel(QString());
    verificationResult_->setObjectName(QStringLiteral("VerificationResult"));
    column->addWidget(verificationResult_);
    verificationTime_ = valueLabel(QString());
    column->addWidget(verificationTime_);
    verify_ = new AsyncButton({QString(), QStringLiteral("verified_user"), AsyncButtonStyle::small,
                               true, [this]() -> QCoro::Task<> { co_await verify(); }},
                              content_);
    column->addWidget(verify_, 0, Qt::AlignLeft);

    onLanguageChange(this, [this] { fillTexts(); });
    if (load)
        this->load();
}

QCoro::Task<> ExportOverviewWidget::load() {
    QPointer<ExportOverviewWidget> self(this);
    std::optional<ExportOverview> overview;
    try {
        overview = co_await readOverviewInBackground(exportDir_);
    } catch (const std::exception &failure) {
        logFailure(failure);
    }
    if (!self)
        co_return;
    if (overview)
        present(std::move(*overview));
    else
        showLoadFailure();
}

void ExportOverviewWidget::showLoadFailure() {
    spinner_->hide();
    showMessage(S().overviewLoadFailed(), true);
}

void ExportOverviewWidget::present(ExportOverview overview) {
    overview_ = std::move(overview);
    chart_->setOverview(*overview_);
    model_->setRecordings(overview_->recordings);
    // Without a single readable header there is no time to put anything at: the table says
    // why each recording is unreadable.
    const bool anyOnTheTimeline = overview_->firstStartMs.has_value();
    if (!anyOnTheTimeline)
        tableToggle_->setChecked(true);
    tableToggle_->setVisible(anyOnTheTimeline);
    timelineHelp_->setVisible(anyOnTheTimeline);
    views_->setVisible(!overview_->recordings.isEmpty());
    fillTexts();
    spinner_->hide();
    content_->show();
    Q_EMIT loaded();
}

void ExportOverviewWidget::fillTexts() {
    summaryTitle_->setText(S().overviewSummaryTitle());
    timelineTitle_->setText(S().overviewTimelineTitle());
    timelineHelp_->setText(S().overviewTimelineHelp());
    tableToggle_->setText(S().overviewShowAsTable());
    tableToggle_->setAccessibleName(S().overviewShowAsTable());
    table_->setAccessibleName(S().overviewTimelineTitle());
    gapsTitle_->setText(S().overviewGapsTitle());
    gapList_->setAccessibleName(S().overviewGapsTitle());
    outputsTitle_->setText(S().overviewOutputsTitle());
    showInFolder_->setText(S().overviewShowInFolder());
    showInFolder_->setAccessibleName(S().overviewShowInFolder());
    integrityTitle_->setText(S().overviewIntegrityTitle());
    verify_->setText(S().historyVerify());
    verify_->setAccessibleName(S().historyVerify());
    if (!overview_)
        return;
    chart_->retranslate();
    model_->retranslate();
    fillSummary();
    gapList_->clear();
    const bool severalRecorders = overview_->recorders.size() > 1;
    for (const OverviewGap &gap : overview_->gaps)
        gapList_->addItem(gapText(gap, severalRecorders));
    if (overview_->gaps.isEmpty())
        gapList_->addItem(overview_->recordings.isEmpty() ? S().overviewNoRecordings()
                                                          : S().overviewNoGaps());
    fillOutputs();
    fillIntegrity();
}

void ExportOverviewWidget::fillSummary() {
    while (summary_->rowCount() > 0)
        summary_->removeRow(0);
    const ExportOverview &o = *overview_;
    const auto row = [this](const QString &label, const QString &value) {
        auto *name = new QLabel(label);
        name->setFont(theme::font(theme::TextStyle::titleSmall));
        auto *shown = valueLabel(value);
        name->setBuddy(shown);
        shown->setAccessibleName(label);
        summary_->addRow(name, shown);
    };
    QStringList recorders;
    for (const OverviewRecorder &recorder : o.recorders)
        recorders << recorderText(recorder.cpuIdLong, recorder.cpuId);
    row(S().overviewRecorders(),
        recorders.isEmpty() ? S().overviewNoRecorder() : recorders.join(u'\n'));
    const QString count = countText(o.recordings.size());
    QString recordings =
        o.unreadableCount == 0
            ? count
            : S().overviewRecordingsUnreadable(count, countText(o.unreadableCount));
    for (const OverviewRecording &recording : o.recordings)
        if (!recording.readable())
            recordings += u'\n' + recording.file + QStringLiteral(": ") +
                          S().overviewUnreadable(headerProblemText(recording.problem));
    row(S().overviewRecordings(), recordings);
    // Recordings that are symbolic links are never opened; the user learns which ones by name.
    if (!o.skippedLinks.isEmpty())
        row(S().overviewSkippedLinks(), o.skippedLinks.join(u'\n'));
    if (o.firstStartMs && o.lastStartMs) {
        row(S().overviewFirstStart(), localDateTimeText(*o.firstStartMs));
        row(S().overviewLastStart(), localDateTimeText(*o.lastStartMs));
    }
    row(S().overviewTotalSize(), sizeText(o.totalSize));
    QStringList fileVersions;
    for (quint32 version : o.fileVersions)
        fileVersions << countText(version);
    if (!fileVersions.isEmpty())
        row(S().overviewFileVersions(), fileVersions.join(QStringLiteral(", ")));
    if (!o.softwareVersions.isEmpty())
        row(S().overviewSoftwareVersions(), o.softwareVersions.join(QStringLiteral(", ")));
    row(S().overviewSource(), sourceText(o.manifest));
    if (const auto *manifest = std::get_if<ExportManifest>(&o.manifest))
        row(S().overviewImported(), localDateTimeText(manifest->importedAt));
    row(S().overviewReport(), reportText(o.report));
}

QString ExportOverviewWidget::summaryValue(const QString &label) const {
    for (int i = 0; i < summary_->rowCount(); ++i) {
        const QLayoutItem *name = summary_->itemAt(i, QFormLayout::LabelRole);
        const QLayoutItem *value = summary_->itemAt(i, QFormLayout::FieldRole);
        const auto *nameLabel = name ? qobject_cast<QLabel *>(name->widget()) : nullptr;
        const auto *valueLabel = value ? qobject_cast<QLabel *>(value->widget()) : nullptr;
        if (nameLabel && valueLabel && nameLabel->text() == label)
            return valueLabel->text();
    }
    return {};
}

void ExportOverviewWidget::fillOutputs() {
    while (QLayoutItem *item = outputRows_->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    openButtons_.clear();
    if (overview_->outputs.isEmpty()) {
        outputRows_->addWidget(valueLabel(S().overviewNoOutputs()));
        showInFolder_->setVisible(QDir(exportDir_).exists());
        return;
    }
    for (const OverviewOutput &output : overview_->outputs) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(valueLabel(output.path), 1);
        line->addWidget(valueLabel(sizeText(output.size)));
        line->addWidget(valueLabel(localDateTimeText(output.modified)));
        auto *open = new QPushButton(S().overviewOpen(), row);
        open->setAccessibleName(S().overviewOpenNamed(output.path));
        const QString path = output.path;
        connect(open, &QPushButton::clicked, this, [this, path] { openOutput(path); });
        line->addWidget(open);
        openButtons_.append(open);
        outputRows_->addWidget(row);
    }
    showInFolder_->setVisible(true);
}

void ExportOverviewWidget::openOutput(const QString &relativePath) {
    const QString path = QDir(exportDir_).filePath(relativePath);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        showMessage(S().overviewOpenFailed(relativePath), true);
}

void ExportOverviewWidget::fillIntegrity() {
    const std::optional<VerificationRecord> &last = overview_->lastVerification;
    if (!last) {
        verificationResult_->setText(S().overviewNeverVerified());
        verificationTime_->hide();
        return;
    }
    const VerificationMessage message = verificationMessage(last->verification);
    verificationResult_->setText(message.text);
    verificationResult_->setStyleSheet(
        message.isError ? QStringLiteral("color: %1;").arg(theme::css(theme::error)) : QString());
    verificationTime_->setText(S().overviewLastVerified(localDateTimeText(last->checkedAt)));
    verificationTime_->show();
}

QCoro::Task<> ExportOverviewWidget::verify() {
    QPointer<ExportOverviewWidget> self(this);
    std::optional<ExportVerification> result;
    try {
        result = co_await verifyAndRecord(exportDir_);
    } catch (const std::exception &failure) {
        logFailure(failure);
    }
    if (self)
        showVerification(result);
}

void ExportOverviewWidget::showVerification(const std::optional<ExportVerification> &result) {
    if (!result) {
        showMessage(S().historyVerifyFailed(), true);
        return;
    }
    const VerificationMessage message = verificationMessage(*result);
    showMessage(message.text, message.isError);
    if (overview_) {
        overview_->lastVerification = VerificationRecord{QDateTime::currentDateTimeUtc(), *result};
        fillIntegrity();
    }
}

} // namespace qorvin
