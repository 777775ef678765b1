#pragma once

#include "jobs/job_cubit.h"

#include <QCoroTask>
#include <QString>

namespace qorvin {

// Copies every regular file of an export, keeping the tree, into
// <downloads folder>/output_<name>/. The walk and the copies run off the UI thread, one file
// at a time.
class DownloaderCubit : public JobCubit {
    Q_OBJECT
public:
    explicit DownloaderCubit(QObject *parent = nullptr);

    // Never fails to its caller; ends `completed(downloads folder)` or `failed(text)`.
    QCoro::Task<> run(QString path, QString name);

    // The blocking copy of `exportDir` into `target`; fails with FileSystemError, leaving what
    // was copied so far.
    static void copyTree(const QString &exportDir, const QString &target);
};

} // namespace qorvin
