#include "provenance/card_identity.h"

#include "files/file_copy.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvin {

namespace {

constexpr qint64 kMaxIdentityBytes = 64 * 1024;

} // namespace

void writeCardIdentity(const QString &stagingDir, const SdCardInfo &card) {
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("volumeUuid"), card.volumeUuid},
                                  {QStringLiteral("volumeName"), card.volumeName}})
            .toJson(QJsonDocument::Compact);
    ReplacingFileWriter writer(stagingDir + QLatin1Char('/') + kCardIdentityFileName);
    writer.write(bytes.constData(), bytes.size());
    writer.commit();
}

std::optional<ManifestSource> readCardIdentity(const QString &stagingDir) {
    const QString path = stagingDir + QLatin1Char('/') + kCardIdentityFileName;
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    QFile file;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    const QJsonObject json = QJsonDocument::fromJson(file.read(kMaxIdentityBytes)).object();
    const QJsonValue uuid = json.value(QLatin1String("volumeUuid"));
    const QJsonValue name = json.value(QLatin1String("volumeName"));
    if (!uuid.isString() || !name.isString())
        return std::nullopt;
    ManifestSource source;
    source.kind = ManifestSource::Kind::card;
    source.volumeUuid = uuid.toString();
    source.volumeName = name.toString();
    return source;
}

} // namespace qorvin
