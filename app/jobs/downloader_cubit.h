#pragma once

#include "files/sha256.h"
#include "jobs/job_cubit.h"

#include <QCoroTask>
#include <QString>

#include <map>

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
    // was copied so far. With `topLevelDigests`, the files directly in `exportDir` are hashed as
    // they are copied and their digests go there by name.
    static void copyTree(const QString &exportDir, const QString &target,
                         std::map<QString, FileDigest> *topLevelDigests = nullptr);

    // The blocking copy followed by the check of the copied recordings against the export's
    // manifest, when it has one. Returns the failure's text, or nothing; the copy stays either
    // way.
    static std::optional<QString> copyAndVerify(const QString &exportDir, const QString &target);
};

} // namespace qorvin
