#include "platform/linux/sample_card_folders.h"

#include "core/development_switches.h"
#include "platform/linux/lsblk_sd_cards.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace qorvin {

QStringList sampleCardFolders() {
    QStringList folders;
    const QStringList named = developmentVariable(kSampleCardsVariable)
                                  .value_or(QString())
                                  .split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &folder : named)
        folders.append(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    return folders;
}

QString sampleCardUuid(const QString &folder) {
    const QByteArray hex =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().toUpper();
    return QString::fromLatin1(hex.left(4) + '-' + hex.mid(4, 4));
}

SampleCardFolders::SampleCardFolders(std::shared_ptr<SdCardPlatform> system, QStringList folders)
    : system_(std::move(system))
    , folders_(std::move(folders)) {}

QCoro::Task<std::optional<QStringList>> SampleCardFolders::listCardIdentifiers() {
    std::optional<QStringList> identifiers;
    if (system_)
        identifiers = co_await system_->listCardIdentifiers();
    // A machine without lsblk still shows the sample card.
    QStringList all = identifiers.value_or(QStringList());
    for (const QString &folder : folders_) {
        if (QFileInfo(folder).isDir())
            all.append(folder);
    }
    co_return all;
}

QCoro::Task<std::optional<CardVolume>> SampleCardFolders::readCardVolume(QString identifier) {
    if (!folders_.contains(identifier)) {
        if (!system_)
            co_return std::nullopt;
        co_return co_await system_->readCardVolume(identifier);
    }
    const QFileInfo folder(identifier);
    if (!folder.isDir())
        co_return std::nullopt;
    co_return CardVolume{folder.fileName(), identifier, sampleCardUuid(identifier),
                         diskSizeWords(QStorageInfo(identifier).bytesTotal())};
}

} // namespace qorvin
