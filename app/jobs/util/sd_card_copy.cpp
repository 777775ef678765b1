#include "jobs/util/sd_cards.h"

#include "app_logger.h"
#include "core/app_paths.h"
#include "core/process_runner.h"
#include "jobs/util/export_name.h"
#include "l10n/s.h"
#include "provenance/card_identity.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <uuid/uuid.h>

namespace qorvin {

namespace {

constexpr auto kProgressPeriod = std::chrono::milliseconds(250);

// A version-1 (time-based) UUID in its 36-character text form.
QString newTimeUuid() {
    uuid_t uuid;
    uuid_generate_time(uuid);
    char text[37];
    uuid_unparse_lower(uuid, text);
    return QString::fromLatin1(text);
}

struct CardRecordings {
    QList<FileReference> files;
    qint64 totalSize = 0;
};

// Shared between the copy and its progress measurements, which may finish after it.
struct ProgressReports {
    std::function<void(int)> onProgress;
    bool ended = false;
};

QCoro::Task<> reportProgress(QString stagingDir, qint64 total,
                             std::shared_ptr<ProgressReports> reports) {
    QCoro::Task<qint64> measuring = getTotalFilesSize(stagingDir, FilesOf::allEntries);
    const qint64 copied = co_await measuring;
    if (!reports->ended)
        reports->onProgress(copyProgress(copied, total));
}

} // namespace

int copyProgress(qint64 copied, qint64 total) {
    if (total == 0)
        return 100;
    const double share = static_cast<double>(copied) * 100.0 / static_cast<double>(total);
    return static_cast<int>(std::round(std::clamp(share, 0.0, 100.0)));
}

QCoro::Task<RsyncResponse> copyQorvinFilesToLocalStorage(SdCardInfo card,
                                                         std::function<void(int)> onProgress) {
    // The UUID names a folder below the staging root and the mount point goes to rsync: a UUID
    // holding a path, or a relative mount point (read as an option or a remote host), must not.
    if (exportNameProblem(card.volumeUuid)) {
        RsyncResponse refused{false, std::nullopt, QString(),
                              S().fileCopyingUnusableVolumeUuid(card.volumeUuid)};
        co_return refused;
    }
    if (!QDir::isAbsolutePath(card.mountPoint)) {
        RsyncResponse refused{false, std::nullopt, QString(),
                              S().fileCopyingUnusableMountPoint(card.mountPoint)};
        co_return refused;
    }

    const QString stagingDir =
        AppPaths::stagingRoot() + u'/' + card.volumeUuid + u'/' + newTimeUuid();
    std::error_code made;
    std::filesystem::create_directories(QFile::encodeName(stagingDir).toStdString(), made);
    if (!made && !QFileInfo(stagingDir).isDir())
        made = std::make_error_code(std::errc::not_a_directory);
    if (made) {
        // The system's reason (no permission, a read-only or full disk) is what the user can
        // act on.
        const QString reason = QString::fromLocal8Bit(made.message());
        RsyncResponse refused{false, std::nullopt, stagingDir,
                              S().fileCopyingStagingError(stagingDir, reason)};
        co_return refused;
    }

    // Measured afresh: the card may have changed since it was listed.
    QFuture<CardRecordings> listing = QtConcurrent::run([mountPoint = card.mountPoint] {
        CardRecordings recordings{getCardRecordings(mountPoint), 0};
        recordings.totalSize = getTotalFilesSize(recordings.files);
        return recordings;
    });
    const CardRecordings recordings = co_await listing;

    auto reports = std::make_shared<ProgressReports>(ProgressReports{std::move(onProgress)});
    QTimer progressTimer;
    progressTimer.setInterval(kProgressPeriod);
    QObject::connect(&progressTimer, &QTimer::timeout, &progressTimer,
                     [stagingDir, total = recordings.totalSize, reports] {
                         reportProgress(stagingDir, total, reports);
                     });
    progressTimer.start();

    QStringList arguments{QStringLiteral("-h"), QStringLiteral("--stats"),
                          QStringLiteral("--remove-source-files")};
    for (const FileReference &file : recordings.files)
        arguments << file.path;
    // With nothing to copy rsync gets the pattern itself, which it refuses: the copy fails
    // rather than reporting an empty success.
    if (recordings.files.isEmpty())
        arguments << card.mountPoint + QStringLiteral("/*.lmr");
    arguments << stagingDir;

    QCoro::Task<ProcessResult> copying = runProcess(QStringLiteral("rsync"), arguments);
    const ProcessResult result = co_await copying;
    progressTimer.stop();
    reports->ended = true;
    // Written after the copy, so the progress measure sees only the recordings. Whatever rsync
    // managed to move is attributable to the card, so a failed copy records it too.
    try {
        writeCardIdentity(stagingDir, card);
    } catch (const std::exception &failure) {
        AppLogger::instance().e(QString::fromUtf8(failure.what()));
    }

    RsyncResponse response{result.succeeded(), std::nullopt, stagingDir, std::nullopt};
    if (!response.isSuccess)
        response.exitCode = result.exitCode;
    co_return response;
}

} // namespace qorvin
