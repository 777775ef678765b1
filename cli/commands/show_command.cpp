/*
 * Describes an export directory as one JSON document or as lines of tab-separated text.
 * showCommand checks the path, has the overview built once and passes it to one of the two
 * renderers. printText also builds the JSON object and takes the start times, manifest, report
 * state and verification from it, so a key renamed in toJson or manifestJson has to be renamed
 * there too, or its text comes out empty. Unreadable recordings and an invalid manifest are part
 * of the description and do not change the exit status.
 */
#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "event_output.h"
#include "store/export_overview.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qorvin::cli {

namespace {

// Milliseconds since the epoch as UTC text, with the milliseconds kept: 1500 gives
// "1970-01-01T00:00:01.500Z".
QString isoUtc(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

// Null when there is no time. printText reads that null back as an empty string.
QJsonValue optionalIso(const std::optional<qint64> &ms) {
    return ms ? QJsonValue(isoUtc(*ms)) : QJsonValue();
}

// Each state has its own keys: a reason only when invalid, and the version, import time and source
// only when present. printText decides by these keys which lines to print, so adding one to
// another state changes the text output too.
QJsonObject manifestJson(const ManifestReading &reading) {
    if (const auto *manifest = std::get_if<ExportManifest>(&reading)) {
        // The source is taken from the manifest's own JSON form, so its keys are those that
        // toJson() gives it.
        const QJsonObject full = manifest->toJson();
        return {{QStringLiteral("state"), QStringLiteral("present")},
                {QStringLiteral("appVersion"), manifest->appVersion},
                {QStringLiteral("importedAt"),
                 manifest->importedAt.toUTC().toString(Qt::ISODateWithMs)},
                {QStringLiteral("source"), full.value(QLatin1String("source"))}};
    }
    if (const auto *invalid = std::get_if<InvalidManifest>(&reading))
        return {{QStringLiteral("state"), QStringLiteral("invalid")},
                {QStringLiteral("reason"), invalid->reason}};
    // What is neither of the two alternatives above is reported as absent, and so would be an
    // alternative added to the variant later.
    return {{QStringLiteral("state"), QStringLiteral("absent")}};
}

// A report that was read is called "present" in the output.
QString reportState(const OverviewReport &report) {
    switch (report.state) {
    case OverviewReport::State::absent:
        return QStringLiteral("absent");
    case OverviewReport::State::unreadable:
        return QStringLiteral("unreadable");
    // Leaves the switch for the return below. With no default label, a compiler can warn when a
    // new state is not handled.
    case OverviewReport::State::read:
        break;
    }
    return QStringLiteral("present");
}

// Builds the whole document. Values that may be missing are either null or left out, as noted at
// each of them, and readers of the JSON can depend on which.
QJsonObject toJson(const ExportOverview &overview) {
    QJsonArray recordings;
    for (const OverviewRecording &r : overview.recordings) {
        QJsonObject item{{QStringLiteral("file"), r.file}, {QStringLiteral("size"), r.size}};
        // Only a readable recording has header values to show. An unreadable one keeps "start" as
        // null and gives its reason, and the other keys are left out rather than filled with
        // zeros.
        if (r.readable()) {
            item[QStringLiteral("start")] = isoUtc(r.startMs);
            item[QStringLiteral("payloadSize")] = r.payloadSize;
            item[QStringLiteral("cpuIdLong")] = r.cpuIdLong;
            item[QStringLiteral("fileVersion")] = static_cast<qint64>(r.fileVersion);
            item[QStringLiteral("softwareVersion")] = r.softwareVersion;
        } else {
            item[QStringLiteral("start")] = QJsonValue();
            item[QStringLiteral("unreadable")] = r.unreadable;
        }
        recordings.append(item);
    }
    QJsonArray recorders;
    // Dividing by 1000.0 keeps the fraction: a spacing of 1500 ms becomes 1.5 seconds, where a
    // whole-number division would give 1.
    for (const OverviewRecorder &recorder : overview.recorders)
        recorders.append(QJsonObject{
            {QStringLiteral("cpuIdLong"), recorder.cpuIdLong},
            {QStringLiteral("cpuId"), recorder.cpuId},
            {QStringLiteral("recordings"), recorder.recordings},
            {QStringLiteral("usualSpacingSeconds"), recorder.rhythm.usualSpacingMs / 1000.0}});
    QJsonArray gaps;
    for (const OverviewGap &gap : overview.gaps)
        gaps.append(QJsonObject{{QStringLiteral("from"), isoUtc(gap.span.fromMs)},
                                {QStringLiteral("to"), isoUtc(gap.span.toMs)},
                                {QStringLiteral("cpuIdLong"), gap.cpuIdLong}});
    QJsonArray fileVersions;
    // QJsonValue has no constructor for unsigned numbers, and qint64 holds every quint32 value
    // without a change of sign.
    for (quint32 version : overview.fileVersions)
        fileVersions.append(static_cast<qint64>(version));
    QJsonArray outputs;
    for (const OverviewOutput &output : overview.outputs)
        outputs.append(
            QJsonObject{{QStringLiteral("path"), output.path},
                        {QStringLiteral("size"), output.size},
                        {QStringLiteral("modified"), output.modified.toString(Qt::ISODateWithMs)}});
    // The two counts are added only when the report was read, so a missing report is not mistaken
    // for one with zero recordings.
    QJsonObject report{{QStringLiteral("state"), reportState(overview.report)}};
    if (overview.report.state == OverviewReport::State::read) {
        report[QStringLiteral("recordings")] = overview.report.reported;
        report[QStringLiteral("refused")] = overview.report.refused;
    }
    // A default QJsonValue is null and stays so when no verification is recorded; printText tests
    // for an object to tell the two apart.
    QJsonValue verification;
    if (const auto &last = overview.lastVerification)
        verification = QJsonObject{
            {QStringLiteral("result"), verificationResultName(last->verification)},
            {QStringLiteral("checkedAt"), last->checkedAt.toUTC().toString(Qt::ISODateWithMs)}};
    // "unreadable" is a count at this level, while inside a recording the same key holds the
    // reason as text.
    return {
        {QStringLiteral("exportDir"), overview.exportDir},
        {QStringLiteral("recordings"), recordings},
        {QStringLiteral("unreadable"), overview.unreadableCount},
        {QStringLiteral("recorders"), recorders},
        {QStringLiteral("gaps"), gaps},
        {QStringLiteral("firstStart"), optionalIso(overview.firstStartMs)},
        {QStringLiteral("lastStart"), optionalIso(overview.lastStartMs)},
        {QStringLiteral("totalSize"), overview.totalSize},
        {QStringLiteral("fileVersions"), fileVersions},
        {QStringLiteral("softwareVersions"), QJsonArray::fromStringList(overview.softwareVersions)},
        {QStringLiteral("manifest"), manifestJson(overview.manifest)},
        {QStringLiteral("report"), report},
        {QStringLiteral("outputs"), outputs},
        {QStringLiteral("skippedLinks"), QJsonArray::fromStringList(overview.skippedLinks)},
        {QStringLiteral("verification"), verification}};
}

// Writes a label, a colon and the values, with tabs between values. Labels such as "recorder",
// "gap" and "output" repeat once for each item and do not appear when there is none, so a reader
// has to go by the label and not by the line's position.
void printText(const ExportOverview &overview) {
    const QJsonObject json = toJson(overview);
    QTextStream &o = out();
    o << "export: " << escapeField(overview.exportDir) << '\n';
    o << "recordings: " << overview.recordings.size() << '\n';
    o << "unreadable: " << overview.unreadableCount << '\n';
    for (const OverviewRecorder &recorder : overview.recorders)
        o << "recorder: " << escapeField(recorder.cpuIdLong) << '\t' << escapeField(recorder.cpuId)
          << '\t' << recorder.recordings << '\n';
    // With no known start the JSON value is null and toString() gives an empty string, so the line
    // is still printed with nothing after its label.
    o << "first start: " << json.value(QLatin1String("firstStart")).toString() << '\n';
    o << "last start: " << json.value(QLatin1String("lastStart")).toString() << '\n';
    o << "total size: " << overview.totalSize << '\n';
    QStringList fileVersions;
    for (quint32 version : overview.fileVersions)
        fileVersions << QString::number(version);
    o << "file versions: " << fileVersions.join(QStringLiteral(", ")) << '\n';
    // Escaped one by one before joining, as these are free text, unlike the file version numbers
    // above.
    QStringList softwareVersions;
    for (const QString &version : overview.softwareVersions)
        softwareVersions << escapeField(version);
    o << "software versions: " << softwareVersions.join(QStringLiteral(", ")) << '\n';
    const QJsonObject manifest = json.value(QLatin1String("manifest")).toObject();
    o << "manifest: " << escapeField(manifest.value(QLatin1String("state")).toString());
    // Present only for an invalid manifest, where it follows the state on the same line.
    if (manifest.contains(QLatin1String("reason")))
        o << '\t' << escapeField(manifest.value(QLatin1String("reason")).toString());
    o << '\n';
    // Only a present manifest can have a source, so this test also covers the import time printed
    // below it.
    if (manifest.contains(QLatin1String("source"))) {
        const QJsonObject source = manifest.value(QLatin1String("source")).toObject();
        o << "source: " << escapeField(source.value(QLatin1String("kind")).toString());
        // Keys the source does not have are skipped without an empty column, so the number of
        // fields varies: a source with only "kind" and "name" gives two. The values keep the order
        // of this list.
        for (const char *key : {"volumeUuid", "volumeName", "name", "sha256"})
            if (source.contains(QLatin1String(key)))
                o << '\t' << escapeField(source.value(QLatin1String(key)).toString());
        o << '\n';
        o << "imported: " << escapeField(manifest.value(QLatin1String("importedAt")).toString())
          << '\n';
    }
    const QJsonObject report = json.value(QLatin1String("report")).toObject();
    o << "report: " << report.value(QLatin1String("state")).toString();
    // Taken from the overview itself, under the same condition that toJson uses for its counts.
    if (overview.report.state == OverviewReport::State::read)
        o << '\t' << overview.report.reported << '\t' << overview.report.refused;
    o << '\n';
    const QJsonValue verification = json.value(QLatin1String("verification"));
    if (verification.isObject())
        o << "verification: " << escapeField(verification[QLatin1String("result")].toString())
          << '\t' << escapeField(verification[QLatin1String("checkedAt")].toString()) << '\n';
    else
        o << "verification: never\n";
    for (const OverviewGap &gap : overview.gaps)
        o << "gap: " << isoUtc(gap.span.fromMs) << '\t' << isoUtc(gap.span.toMs) << '\t'
          << escapeField(gap.cpuIdLong) << '\n';
    // Readable recordings appear only in the count at the top; those that could not be read are
    // named here with the reason.
    for (const OverviewRecording &recording : overview.recordings)
        if (!recording.readable())
            o << "unreadable recording: " << escapeField(recording.file) << '\t'
              << escapeField(recording.unreadable) << '\n';
    for (const QString &link : overview.skippedLinks)
        o << "skipped link: " << escapeField(link) << '\n';
    for (const OverviewOutput &output : overview.outputs)
        o << "output: " << escapeField(output.path) << '\t' << output.size << '\t'
          << output.modified.toString(Qt::ISODateWithMs) << '\n';
    // The lines above end in a plain '\n', which does not flush, so the buffered text is pushed
    // out here.
    o.flush();
}

} // namespace

QCoro::Task<int> showCommand(QStringList arguments) {
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON."));
    parser.addPositionalArgument(QStringLiteral("EXPORT_DIR"),
                                 QStringLiteral("The export to describe."));
    // Exactly one positional argument is required, which is why first() below has something to
    // return.
    if (const std::optional<int> stop =
            parseCommandLine(commandNamed(QStringLiteral("show")), parser, arguments, {1, 1}))
        co_return *stop;
    const QString given = parser.positionalArguments().first();
    // Made absolute and tidied for the work, while the error message quotes the path as it was
    // typed.
    const QFileInfo exportDir(QDir::cleanPath(QFileInfo(given).absoluteFilePath()));
    // False for a path that does not exist as well as for a file, so both end with the same
    // message.
    if (!exportDir.isDir())
        co_return failWith(QStringLiteral("Not an export directory: %1").arg(given), kUsageError);
    const ExportOverview overview = buildExportOverview(exportDir.absoluteFilePath());
    if (parser.isSet(jsonOption))
        printJsonDocument(QJsonDocument(toJson(overview)).toJson(QJsonDocument::Compact));
    else
        printText(overview);
    co_return kSuccess;
}

} // namespace qorvin::cli
