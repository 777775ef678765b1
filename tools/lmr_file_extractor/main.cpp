// lmr_file_extractor_v020 EXPORT_DIR
//
// The default analysis tool: reads the header of every recording in an export and writes
// report.csv and report.json there. While it writes, the export holds the `.3` marker so the
// history shows "Generating report...". Exit status 0 when every recording was read; 1 when one
// could not be (one line per bad file on stderr, after the report of the good ones); 2 on
// wrong usage.
#include "files/file_copy.h"
#include "files/file_format.h"
#include "jobs/util/job_markers.h"
#include "report.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTextStream>

namespace {

using namespace qorvin;

void writeReplacing(const QString &path, const QByteArray &content) {
    ReplacingFileWriter writer(path);
    writer.write(content.constData(), content.size());
    writer.commit();
}

// Holds the `.3` marker for as long as it lives.
class GeneratingReportMarker {
public:
    explicit GeneratingReportMarker(QString exportDir)
        : exportDir_(std::move(exportDir)) {
        createMarker(exportDir_, QStringLiteral(".3"));
    }
    ~GeneratingReportMarker() {
        try {
            removeMarker(exportDir_, QStringLiteral(".3"));
        } catch (const std::exception &failure) {
            QTextStream(stderr) << failure.what() << Qt::endl;
        }
    }

private:
    QString exportDir_;
};

int run(const QString &exportDir) {
    QTextStream err(stderr);
    if (!QFileInfo(exportDir).isDir()) {
        err << "Not a directory: " << exportDir << Qt::endl;
        return 1;
    }
    tool::Report report;
    try {
        GeneratingReportMarker marker(exportDir);
        report = tool::buildReport(exportDir);
        writeReplacing(exportDir + QStringLiteral("/report.csv"), tool::toCsv(report));
        writeReplacing(exportDir + QStringLiteral("/report.json"), tool::toJson(report));
    } catch (const std::exception &failure) {
        err << failure.what() << Qt::endl;
        return 1;
    }
    for (const tool::RefusedRecording &bad : report.refused)
        err << bad.fileName << ": " << bad.reason << Qt::endl;
    if (report.recordings.isEmpty() && report.refused.isEmpty()) {
        err << "No .lmr files found in " << exportDir << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "Report of " << report.recordings.size() << " recording(s) written to "
                        << exportDir << Qt::endl;
    return report.refused.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // The reader's debug lines would bury the one line per bad file that callers show.
    QLoggingCategory::setFilterRules(QStringLiteral("qorvin.*.debug=false"));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 1) {
        QTextStream(stderr) << "usage: lmr_file_extractor_v020 EXPORT_DIR" << Qt::endl;
        return 2;
    }
    return run(arguments.first());
}
