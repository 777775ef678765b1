#include "platform/macos/diskutil_sd_cards.h"

#include "core/process_runner.h"

#include <QRegularExpression>

#include <array>

namespace qorvin {

namespace {

const QString kDiskutil = QStringLiteral("diskutil");

// diskutil prints a volume name as it is, so a name holding a line break spreads one row over
// several lines. A line that does not start the way the tool starts its own lines continues the
// previous one; joining them back keeps the row's last column and the full name together.
QStringList logicalLines(const QString &output, const QRegularExpression &lineStart) {
    QStringList lines;
    for (const QString &line : output.split(u'\n')) {
        if (!lines.isEmpty() && !line.trimmed().isEmpty() && !lineStart.match(line).hasMatch())
            lines.last() += u'\n' + line;
        else
            lines.append(line);
    }
    return lines;
}

} // namespace

QStringList parseDiskutilList(const QString &output) {
    // Disk headers ("/dev/disk4 (external, physical):"), column headers ("   #:  TYPE ...") and
    // numbered rows ("   1:   Windows_FAT_32 NO NAME   31.9 GB   disk4s1").
    static const QRegularExpression rowStart(QStringLiteral("^(/dev/|\\s*(#|\\d+):)"));
    QStringList identifiers;
    for (const QString &line : logicalLines(output, rowStart)) {
        if (!line.contains(QStringLiteral("_FAT_")) &&
            !line.contains(QStringLiteral("Windows_NTFS")))
            continue;
        const QString last = line.trimmed().split(u' ').last();
        if (last.contains(QStringLiteral("disk")))
            identifiers.append(last);
    }
    return identifiers;
}

std::optional<CardVolume> parseDiskutilInfo(const QString &output) {
    // Every line of `diskutil info` is "   Key:   value" (or empty).
    static const QRegularExpression keyLine(QStringLiteral("^   \\S[^:\\n]*:( |$)"));
    static const std::array<QString, 4> keys{
        QStringLiteral("Volume Name:"), QStringLiteral("Disk Size:"),
        QStringLiteral("Mount Point:"), QStringLiteral("Volume UUID:")};
    std::array<std::optional<QString>, 4> values;
    for (const QString &line : logicalLines(output, keyLine)) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const qsizetype at = line.indexOf(keys[i]);
            if (at < 0)
                continue;
            QString value = QString(line).remove(at, keys[i].size()).trimmed();
            // "31.9 GB (31914983424 Bytes) (exactly ...)" -> "31.9 GB"
            if (i == 1)
                value = value.section(u'(', 0, 0).trimmed();
            values[i] = value; // a key met again takes the later value
        }
    }
    if (!values[0] || !values[1] || !values[2] || !values[3])
        return std::nullopt;
    return CardVolume{*values[0], *values[2], *values[3], *values[1]};
}

QCoro::Task<std::optional<QStringList>> DiskutilSdCards::listCardIdentifiers() {
    const QStringList arguments{QStringLiteral("list"), QStringLiteral("physical")};
    QCoro::Task<ProcessResult> running = runProcess(kDiskutil, arguments);
    const ProcessResult result = co_await running;
    std::optional<QStringList> identifiers;
    if (result.succeeded())
        identifiers = parseDiskutilList(result.stdOut);
    co_return identifiers;
}

QCoro::Task<std::optional<CardVolume>> DiskutilSdCards::readCardVolume(QString identifier) {
    // The exit status says nothing useful here: a missing key already means "not a card".
    const QStringList arguments{QStringLiteral("info"), identifier};
    QCoro::Task<ProcessResult> running = runProcess(kDiskutil, arguments);
    const ProcessResult result = co_await running;
    std::optional<CardVolume> volume = parseDiskutilInfo(result.stdOut);
    co_return volume;
}

} // namespace qorvin
