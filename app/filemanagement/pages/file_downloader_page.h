#pragma once

#include "store/processing_state.h"

#include <QWidget>

class QPushButton;

namespace qorvin {

class JobsCubit;

// The download screen of one completed export: one button copying it to the downloads folder.
class FileDownloaderPage : public QWidget {
    Q_OBJECT
public:
    FileDownloaderPage(JobsCubit &jobs, QString path, QString name, ProcessingState status,
                       QWidget *parent = nullptr);

    QPushButton *downloadButton() const { return download_; }
    ProcessingState status() const { return status_; }

private:
    JobsCubit &jobs_;
    QString path_;
    QString name_;
    ProcessingState status_;
    QPushButton *download_;
};

} // namespace qorvin
