#pragma once

#include "store/export_overview.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QFormLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableView;
class QVBoxLayout;

namespace qorvin {

class AsyncButton;
class CircularProgressIndicator;
class ExportTimelineChart;
class RecordingsTableModel;

// What one export holds: a summary of its recordings and where they came from, the recordings
// on a timeline with their gaps (or as a table), the analysis outputs and the last
// verification. The export is read off the UI thread when the widget is made.
class ExportOverviewWidget : public QWidget {
    Q_OBJECT
public:
    explicit ExportOverviewWidget(QString exportDir, QWidget *parent = nullptr);
    // Shows `overview` at once, without reading the export (for a caller that has read it).
    ExportOverviewWidget(const ExportOverview &overview, QWidget *parent = nullptr);

    bool isLoaded() const { return overview_.has_value(); }
    const std::optional<ExportOverview> &overview() const { return overview_; }
    ExportTimelineChart *chart() const { return chart_; }
    QTableView *table() const { return table_; }
    QPushButton *tableToggle() const { return tableToggle_; }
    QListWidget *gapList() const { return gapList_; }
    AsyncButton *verifyButton() const { return verify_; }
    QPushButton *showInFolderButton() const { return showInFolder_; }
    QList<QPushButton *> openButtons() const { return openButtons_; }
    QLabel *verificationLabel() const { return verificationResult_; }
    // The value shown in the summary for a row, by its label text; empty when absent.
    QString summaryValue(const QString &label) const;

Q_SIGNALS:
    // The export was read and is shown.
    void loaded();

private:
    explicit ExportOverviewWidget(QString exportDir, bool load, QWidget *parent);
    QCoro::Task<> load();
    QCoro::Task<> verify();
    void showLoadFailure();
    void showVerification(const std::optional<ExportVerification> &result);
    void present(ExportOverview overview);
    void fillTexts();
    void fillSummary();
    void fillOutputs();
    void fillIntegrity();
    void openOutput(const QString &relativePath);

    QString exportDir_;
    std::optional<ExportOverview> overview_;
    CircularProgressIndicator *spinner_;
    QWidget *content_;
    QLabel *summaryTitle_;
    QFormLayout *summary_;
    QLabel *timelineTitle_;
    QLabel *timelineHelp_;
    QPushButton *tableToggle_;
    QStackedWidget *views_;
    ExportTimelineChart *chart_;
    QTableView *table_;
    RecordingsTableModel *model_;
    QLabel *gapsTitle_;
    QListWidget *gapList_;
    QLabel *outputsTitle_;
    QVBoxLayout *outputRows_;
    QList<QPushButton *> openButtons_;
    QPushButton *showInFolder_;
    QLabel *integrityTitle_;
    QLabel *verificationResult_;
    QLabel *verificationTime_;
    AsyncButton *verify_;
};

} // namespace qorvin
