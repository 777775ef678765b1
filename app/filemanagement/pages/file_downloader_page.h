#pragma once

#include "store/processing_state.h"

#include <QWidget>

class QPushButton;

namespace qorvin {

class ExportOverviewWidget;
class JobsCubit;

// The page of one export: for a completed one the button copying it to the downloads folder,
// and for every one the overview of what it holds.
class FileDownloaderPage : public QWidget {
    Q_OBJECT
public:
    FileDownloaderPage(JobsCubit &jobs, QString path, QString name, ProcessingState status,
                       QWidget *parent = nullptr);

    QPushButton *downloadButton() const { return download_; }
    ProcessingState status() const { return status_; }
    ExportOverviewWidget *overview() const { return overview_; }

private:
    JobsCubit &jobs_;
    QString path_;
    QString name_;
    ProcessingState status_;
    QPushButton *download_;
    ExportOverviewWidget *overview_ = nullptr;
};

} // namespace qorvin
