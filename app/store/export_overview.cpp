#include "store/export_overview.h"

#include "files/file_format.h"
#include "files/file_system_error.h"
#include "files/file_util.h"
#include "store/bounded_file_read.h"
#include "store/report_counts.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVersionNumber>

#include <algorithm>
#include <map>

namespace qorvin {

namespace {

const QString kReportFileName = QStringLiteral("report.json");
const QString kErrorLogFileName = QStringLiteral("Error_log.txt");
// The default tool writes a few hundred bytes per recording.
constexpr qint64 kMaxReportBytes = 64 << 20;

OverviewRecording readRecording(const FileReference &file) {
    OverviewRecording recording;
    recording.file = file.name;
    try {
        const FileFormat header(file.path, FileFormat::Logging::quiet);
        recording.size = header.fileSize();
        if (!header.initialTime().isValid()) {
            recording.unreadable = QStringLiteral("the start time is out of range");
            recording.problem = HeaderProblem::startOutOfRange;
            return recording;
        }
        const QMap<QString, int> sw = header.swVersion();
        const LmrMetadata metadata = lmrMetadataOf(header.cpuid());
        recording.startMs = header.initialTimeMs();
        recording.payloadSize = qMax<qint64>(0, recording.size - header.payloadAddress());
        recording.fileVersion = header.fileVersion();
        recording.softwareVersion = QStringLiteral("%1.%2.%3")
                                        .arg(sw.value(QStringLiteral("major")))
                                        .arg(sw.value(QStringLiteral("minor")))
                                        .arg(sw.value(QStringLiteral("patch")));
        recording.cpuIdLong = metadata.cpuIdLong;
        recording.cpuId = metadata.cpuId;
    } catch (const EOFError &) {
        recording.size = QFileInfo(file.path).size();
        recording.unreadable = QStringLiteral("the file ends inside the header");
        recording.problem = HeaderProblem::endsInsideHeader;
    } catch (const InvalidFileError &failure) {
        recording.size = QFileInfo(file.path).size();
        recording.unreadable = failure.message();
        recording.problem = failure.reason() == InvalidFileError::Reason::wrongFileVersion
                                ? HeaderProblem::wrongFileVersion
                                : HeaderProblem::readError;
    } catch (const FileSystemError &failure) {
        recording.size = QFileInfo(file.path).size();
        recording.unreadable = QString::fromUtf8(failure.what());
        recording.problem = HeaderProblem::cannotOpen;
    } catch (const std::exception &failure) {
        recording.size = QFileInfo(file.path).size();
        recording.unreadable = QString::fromUtf8(failure.what());
        recording.problem = HeaderProblem::readError;
    }
    return recording;
}

OverviewReport readReport(const QString &exportDir) {
    const BoundedRead read = readBoundedFile(exportDir + u'/' + kReportFileName, kMaxReportBytes);
    if (read.status == BoundedRead::Status::missing)
        return {};
    OverviewReport report{OverviewReport::State::unreadable, 0, 0};
    if (read.status != BoundedRead::Status::read)
        return report;
    const std::optional<ReportCounts> counts = countReportEntries(read.bytes);
    if (!counts)
        return report;
    report.state = OverviewReport::State::read;
    report.reported = static_cast<int>(counts->reported);
    report.refused = static_cast<int>(counts->refused);
    return report;
}

void addOutput(QList<OverviewOutput> &outputs, const QDir &root, const QFileInfo &info) {
    outputs.append(
        {root.relativeFilePath(info.filePath()), info.size(), info.lastModified().toUTC()});
}

QList<OverviewOutput> findOutputs(const QString &exportDir) {
    QList<OverviewOutput> outputs;
    const QDir root(exportDir);
    // The top level by name first: an export holds thousands of recordings, and only what is
    // left needs a look at the file system. Hidden entries (markers, the manifest) are passed by.
    const QStringList names = root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (name.endsWith(QLatin1String(".lmr")) || name == kErrorLogFileName)
            continue;
        const QFileInfo info(root.filePath(name));
        if (info.isSymLink())
            continue;
        if (info.isFile()) {
            addOutput(outputs, root, info);
        } else if (info.isDir()) {
            QDirIterator it(info.filePath(), QDir::Files | QDir::NoSymLinks,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                addOutput(outputs, root, it.nextFileInfo());
        }
    }
    std::sort(outputs.begin(), outputs.end(),
              [](const OverviewOutput &a, const OverviewOutput &b) { return a.path < b.path; });
    return outputs;
}

void summarizeRecorders(ExportOverview &overview) {
    std::map<QString, QList<qint64>> startsByRecorder;
    for (const OverviewRecording &recording : overview.recordings) {
        if (!recording.readable())
            continue;
        QList<qint64> &starts = startsByRecorder[recording.cpuIdLong];
        if (starts.isEmpty())
            overview.recorders.append({recording.cpuIdLong, recording.cpuId, 0, {}});
        starts.append(recording.startMs);
    }
    for (OverviewRecorder &recorder : overview.recorders) {
        const QList<qint64> &starts = startsByRecorder[recorder.cpuIdLong];
        recorder.recordings = static_cast<int>(starts.size());
        recorder.rhythm = findRecordingGaps(starts);
        for (const TimeSpan &gap : recorder.rhythm.gaps)
            overview.gaps.append({gap, recorder.cpuIdLong});
    }
    std::stable_sort(
        overview.gaps.begin(), overview.gaps.end(),
        [](const OverviewGap &a, const OverviewGap &b) { return a.span.fromMs < b.span.fromMs; });
}

} // namespace

ExportOverview buildExportOverview(const QString &exportDir) {
    ExportOverview overview;
    overview.exportDir = exportDir;
    const QList<FileReference> files = getFilesInDirectory(exportDir);
    overview.recordings.reserve(files.size());
    QList<QVersionNumber> softwareVersions;
    for (const FileReference &file : files) {
        OverviewRecording recording = readRecording(file);
        overview.totalSize += recording.size;
        if (recording.readable()) {
            if (!overview.fileVersions.contains(recording.fileVersion))
                overview.fileVersions.append(recording.fileVersion);
            const QVersionNumber version = QVersionNumber::fromString(recording.softwareVersion);
            if (!softwareVersions.contains(version))
                softwareVersions.append(version);
            overview.firstStartMs =
                std::min(overview.firstStartMs.value_or(recording.startMs), recording.startMs);
            overview.lastStartMs =
                std::max(overview.lastStartMs.value_or(recording.startMs), recording.startMs);
        } else {
            ++overview.unreadableCount;
        }
        overview.recordings.append(std::move(recording));
    }
    // Files come sorted by name, so equal starts stay in name order.
    std::stable_sort(overview.recordings.begin(), overview.recordings.end(),
                     [](const OverviewRecording &a, const OverviewRecording &b) {
                         if (a.readable() != b.readable())
                             return a.readable();
                         return a.readable() && a.startMs < b.startMs;
                     });
    std::sort(overview.fileVersions.begin(), overview.fileVersions.end());
    std::sort(softwareVersions.begin(), softwareVersions.end());
    for (const QVersionNumber &version : softwareVersions)
        overview.softwareVersions.append(version.toString());
    summarizeRecorders(overview);
    overview.skippedLinks = getLinkedRecordings(exportDir);
    QString manifestKey;
    overview.manifest = readManifest(exportDir, &manifestKey);
    overview.report = readReport(exportDir);
    overview.outputs = findOutputs(exportDir);
    overview.lastVerification = readVerificationRecord(exportDir, manifestKey);
    return overview;
}

} // namespace qorvin
