#include "files/file_format.h"

#include "files/file_system_error.h"

#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcLmrHeader, "qorvin.lmr")

namespace qorvin {

QByteArray read(QIODevice &file, qint64 count) {
    QByteArray bytes = file.read(count);
    if (bytes.size() != count)
        throw EOFError();
    return bytes;
}

qint64 readInt(QIODevice &file, int length) {
    if (length != 1 && length != 2 && length != 4 && length != 8)
        throw std::invalid_argument("Unsupported length: " + std::to_string(length));
    const QByteArray bytes = read(file, length);
    quint64 value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes[i]);
    // Only the 8-byte field is signed; narrower ones always fit unsigned.
    return static_cast<qint64>(value);
}

void FileFormat::checkMagicNumber(const QByteArray &magic) {
    Q_UNUSED(magic);
    // When the recorder's value is fixed: if (magic != kExpected) throw
    // InvalidFileError(QStringLiteral("Wrong Magic Number"));
}

FileFormat::FileFormat(const QString &path, Logging logging)
    : _file(std::make_unique<QFile>(path)) {
    // Opened without blocking and read only when it is a regular file: a FIFO or a device
    // would otherwise hang the reader.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw FileSystemError(
            ("Cannot open " + path + ": " + QString::fromLocal8Bit(std::strerror(errno)))
                .toStdString());
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw FileSystemError(("Cannot open " + path + ": not a regular file").toStdString());
    }
    if (!_file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw FileSystemError(("Cannot open " + path + ": " + _file->errorString()).toStdString());
    }

    // Read into locals first so a failed read leaves nothing set.
    const QByteArray magic = read(*_file, 4);
    checkMagicNumber(magic);
    const auto version = static_cast<quint32>(readInt(*_file, 4));
    if (version > kHighestFileVersion)
        throw InvalidFileError(QStringLiteral("Wrong File version"),
                               InvalidFileError::Reason::wrongFileVersion);
    const qint64 initialTimeMs = readInt(*_file, 8);
    const qint64 cpuid = version < 2 ? 0 : readInt(*_file, 8);
    QMap<QString, int> swVersion{
        {QStringLiteral("major"), 0}, {QStringLiteral("minor"), 0}, {QStringLiteral("patch"), 0}};
    if (version >= 3) {
        const auto packed = static_cast<quint32>(readInt(*_file, 4));
        swVersion[QStringLiteral("major")] = static_cast<int>((packed >> 16) & 0xFF);
        swVersion[QStringLiteral("minor")] = static_cast<int>((packed >> 8) & 0xFF);
        swVersion[QStringLiteral("patch")] = static_cast<int>(packed & 0xFF);
        read(*_file, 4);
    }

    _magicNumber = magic;
    _fileVersion = version;
    _initialTimeMs = initialTimeMs;
    _initialTime = QDateTime::fromMSecsSinceEpoch(initialTimeMs, Qt::UTC).toLocalTime();
    _cpuid = cpuid;
    _swVersion = swVersion;
    _payloadAddress = _file->pos();
    _fileSize = info.st_size;
    if (logging == Logging::quiet)
        return;

    QStringList magicBytes;
    for (char byte : magic)
        magicBytes << QString::number(static_cast<quint8>(byte));
    qCDebug(lcLmrHeader).noquote() << "Magic number: " + magicBytes.join(QStringLiteral(", "));
    qCDebug(lcLmrHeader).noquote() << "File version: " + QString::number(_fileVersion);
    qCDebug(lcLmrHeader).noquote() << "Initial time: " + _initialTime.toString(Qt::ISODate);
    qCDebug(lcLmrHeader).noquote() << "CPU ID: " + QString::number(_cpuid);
    qCDebug(lcLmrHeader).noquote() << QStringLiteral("Software version: %1.%2.%3")
                                          .arg(swVersion[QStringLiteral("major")])
                                          .arg(swVersion[QStringLiteral("minor")])
                                          .arg(swVersion[QStringLiteral("patch")]);
    qCDebug(lcLmrHeader).noquote() << "Payload address: " + QString::number(_payloadAddress);
}

} // namespace qorvin
