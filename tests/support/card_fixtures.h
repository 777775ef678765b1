#pragma once

#include "support/tools_on_path.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace qorvin::test {

// `text` as a JSON string literal, quotes included.
QByteArray jsonString(const QString &text);

// tests/fixtures/lsblk/cards.json (lsblk --json --bytes of a machine with an internal disk, a
// USB card reader, an unmounted card, a built-in MMC reader, a whole-disk NTFS stick and an
// ext4 USB disk) with the three card mount points filled in; absent ones are not mounted.
QByteArray lsblkCardsJson(const std::optional<QString> &card1, const std::optional<QString> &card2,
                          const std::optional<QString> &card3);

// A fake `lsblk` in `tools` that prints what it is given and notes its arguments.
class FakeLsblk {
public:
    explicit FakeLsblk(const ToolsOnPath &tools);
    void setOutput(const QByteArray &stdOut, int exitStatus = 0) const;
    // One line per run: the arguments separated by spaces.
    QStringList calls() const;

private:
    QString dir_;
};

// A fake `diskutil` in `tools`: `list` prints the listing given, `info ID` the text given for
// ID (or fails like the real tool for an unknown one). Notes every run's arguments.
class FakeDiskutil {
public:
    explicit FakeDiskutil(const ToolsOnPath &tools);
    void setList(const QByteArray &stdOut, int exitStatus = 0) const;
    void setInfo(const QString &identifier, const QByteArray &stdOut) const;
    // One entry per run: the arguments, each in brackets ("[info][disk4s1]").
    QStringList calls() const;

private:
    QString dir_;
};

// `diskutil info` text in the tool's own layout for a mounted FAT32 card.
QByteArray diskutilInfo(const QString &identifier, const QString &volumeName,
                        const QString &mountPoint, const QString &volumeUuid);

} // namespace qorvin::test
