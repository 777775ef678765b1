#pragma once

#include "files/file_util.h"
#include "files/marker_lock.h"
#include "jobs/extract_data_params.h"
#include "jobs/job_cubit.h"

#include <QCoroTask>
#include <QFuture>
#include <QStringList>

#include <optional>

namespace qorvin {

// Gathers recordings into an export directory from a card-copy staging directory, dropped
// files or a dropped ZIP archive, while the export carries the `.1` marker. The data step runs
// on a worker thread.
class ExtractorCubit : public JobCubit {
    Q_OBJECT
public:
    explicit ExtractorCubit(QObject *parent = nullptr);

    std::optional<QString> archivePath() const { return _archivePath; }
    std::optional<QStringList> filePaths() const { return _filePaths; }
    std::optional<QString> sourceDirectory() const { return _sourceDirectory; }
    void setArchivePath(std::optional<QString> path) { _archivePath = std::move(path); }
    void setFilePaths(std::optional<QStringList> paths) { _filePaths = std::move(paths); }
    void setSourceDirectory(std::optional<QString> path) { _sourceDirectory = std::move(path); }

    // What the screen lists as the user's uploads.
    QList<FileReference> getFiles() const;

    // After a run refused because the export already holds other files of these names: the
    // names. That run failed without touching the export; empty otherwise.
    const QStringList &refusedNames() const { return _refusedNames; }

    // The whole job; never fails to its caller.
    QCoro::Task<> run(QString exportDir);

    // How the data step failed: its description and, when it refused before writing anything
    // because the export holds other files of the same names, those names.
    struct Failure {
        QString text;
        QStringList clashes;
    };
    // The data step: staging directory, then files, then archive, then the recording check.
    // Runs on a worker thread; the result is the failure, or nothing.
    static QFuture<std::optional<Failure>> extractData(ExtractDataParams params);
    // Fails with "Exception: No .lmr files found" when the export holds no recording.
    static void validateData(const QString &exportDir);

private:
    ExtractDataParams paramsFor(const QString &exportDir) const;
    MarkerLock initialize(const QString &exportDir);
    void success(const QString &exportDir);
    void error(const QString &exportDir, const QString &errorText);
    void refused(const QString &exportDir, const QString &errorText, const QStringList &names);

    std::optional<QString> _archivePath;
    std::optional<QStringList> _filePaths;
    std::optional<QString> _sourceDirectory;
    QStringList _refusedNames;
};

} // namespace qorvin
