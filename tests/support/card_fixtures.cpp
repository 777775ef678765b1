#include "support/card_fixtures.h"

#include "support/test_support.h"
#include "test_paths.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qorvin::test {

QByteArray jsonString(const QString &text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray lsblkCardsJson(const std::optional<QString> &card1, const std::optional<QString> &card2,
                          const std::optional<QString> &card3) {
    QByteArray json = readFile(QStringLiteral(QORVIN_FIXTURES_DIR "/lsblk/cards.json"));
    const auto fill = [&json](const char *placeholder, const std::optional<QString> &mount) {
        json.replace(placeholder, mount ? jsonString(*mount) : QByteArray("null"));
    };
    fill("@CARD1@", card1);
    fill("@CARD2@", card2);
    fill("@CARD3@", card3);
    return json;
}

FakeLsblk::FakeLsblk(const ToolsOnPath &tools)
    : dir_(tools.path()) {
    QByteArray script = R"(#!/bin/sh
printf '%s\n' "$*" >> @DIR@/lsblk.calls
cat @DIR@/lsblk.out
exit $(cat @DIR@/lsblk.status)
)";
    tools.addScript(QStringLiteral("lsblk"), script.replace("@DIR@", shellQuoted(dir_)));
    setOutput({});
}

void FakeLsblk::setOutput(const QByteArray &stdOut, int exitStatus) const {
    writeFile(dir_ + QStringLiteral("/lsblk.out"), stdOut);
    writeFile(dir_ + QStringLiteral("/lsblk.status"), QByteArray::number(exitStatus));
}

QStringList FakeLsblk::calls() const {
    return QString::fromUtf8(readFile(dir_ + QStringLiteral("/lsblk.calls")))
        .split(u'\n', Qt::SkipEmptyParts);
}

FakeDiskutil::FakeDiskutil(const ToolsOnPath &tools)
    : dir_(tools.path()) {
    QByteArray script = R"(#!/bin/sh
for a in "$@"; do printf '[%s]' "$a"; done >> @DIR@/diskutil.calls
echo >> @DIR@/diskutil.calls
case "$1" in
list) cat @DIR@/diskutil.list; exit $(cat @DIR@/diskutil.status) ;;
info) f=@DIR@/"diskutil.info.$2"
  if [ -f "$f" ]; then cat "$f"; else echo "Could not find disk: $2" >&2; exit 1; fi ;;
*) exit 1 ;;
esac
)";
    tools.addScript(QStringLiteral("diskutil"), script.replace("@DIR@", shellQuoted(dir_)));
    setList({});
}

void FakeDiskutil::setList(const QByteArray &stdOut, int exitStatus) const {
    writeFile(dir_ + QStringLiteral("/diskutil.list"), stdOut);
    writeFile(dir_ + QStringLiteral("/diskutil.status"), QByteArray::number(exitStatus));
}

void FakeDiskutil::setInfo(const QString &identifier, const QByteArray &stdOut) const {
    writeFile(dir_ + QStringLiteral("/diskutil.info.") + identifier, stdOut);
}

QStringList FakeDiskutil::calls() const {
    return QString::fromUtf8(readFile(dir_ + QStringLiteral("/diskutil.calls")))
        .split(u'\n', Qt::SkipEmptyParts);
}

QByteArray diskutilInfo(const QString &identifier, const QString &volumeName,
                        const QString &mountPoint, const QString &volumeUuid) {
    const auto row = [](const char *key, const QString &value) {
        return QByteArray("   ") + QByteArray(key).leftJustified(27, ' ') + value.toUtf8() + '\n';
    };
    return row("Device Identifier:", identifier) +
           row("Device Node:", QStringLiteral("/dev/") + identifier) + "\n" +
           row("Volume Name:", volumeName) + row("Mounted:", QStringLiteral("Yes")) +
           row("Mount Point:", mountPoint) + "\n" +
           row("Partition Type:", QStringLiteral("Windows_FAT_32")) +
           row("Volume UUID:", volumeUuid) +
           row("Disk / Partition UUID:", QStringLiteral("7A6C1D2E-01AB-4F4C-9E8B-3F2A1C0D9E71")) +
           "\n" +
           row("Disk Size:",
               QStringLiteral("31.9 GB (31914983424 Bytes) (exactly 62333952 512-Byte-Units)")) +
           row("Device Block Size:", QStringLiteral("512 Bytes")) + "\n";
}

} // namespace qorvin::test
