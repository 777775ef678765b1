#include "platform/linux/lsblk_sd_cards.h"

#include "core/process_runner.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace qorvin {

namespace {

const QString kLsblk = QStringLiteral("lsblk");
// How long a listing stands for the current state of the disks.
constexpr qint64 kListingFreshMs = 1000;

QStringList lsblkArguments() {
    return {QStringLiteral("--json"), QStringLiteral("--bytes"), QStringLiteral("--output"),
            QStringLiteral("NAME,PATH,TYPE,FSTYPE,LABEL,UUID,SIZE,RM,HOTPLUG,TRAN,MOUNTPOINT")};
}

QString text(const QJsonObject &device, const char *key) {
    const QJsonValue value = device.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// lsblk 2.38 writes flags as JSON booleans; older releases wrote "1" and "0".
bool flag(const QJsonObject &device, const char *key) {
    const QJsonValue value = device.value(QLatin1String(key));
    return value.isBool() ? value.toBool() : value.toString() == u"1";
}

// With --bytes sizes are numbers; older releases quoted them.
qint64 bytes(const QJsonObject &device) {
    const QJsonValue value = device.value(QLatin1String("size"));
    return value.isDouble() ? static_cast<qint64>(value.toDouble()) : value.toString().toLongLong();
}

bool isCardFileSystem(const QString &type) {
    return type == u"vfat" || type == u"exfat" || type == u"ntfs";
}

// A disk a user takes out: flagged removable or hot-pluggable, or attached over USB or MMC
// (SD readers built into laptops are MMC hosts and report neither flag).
bool isRemovableDisk(const QJsonObject &device) {
    const QString transport = text(device, "tran");
    return flag(device, "rm") || flag(device, "hotplug") || transport == u"usb" ||
           transport == u"mmc" || text(device, "name").startsWith(QStringLiteral("mmcblk"));
}

std::optional<QJsonArray> topDevices(const QByteArray &json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue devices = document.object().value(QStringLiteral("blockdevices"));
    if (!devices.isArray())
        return std::nullopt;
    return devices.toArray();
}

// Visits every device of the tree with whether it or a parent is a removable disk.
void walk(const QJsonArray &devices, bool removableParent,
          const std::function<void(const QJsonObject &, bool)> &visit) {
    for (const QJsonValue &value : devices) {
        const QJsonObject device = value.toObject();
        const bool removable = removableParent || isRemovableDisk(device);
        visit(device, removable);
        walk(device.value(QStringLiteral("children")).toArray(), removable, visit);
    }
}

} // namespace

std::optional<QStringList> parseLsblkCards(const QByteArray &json) {
    const std::optional<QJsonArray> devices = topDevices(json);
    if (!devices)
        return std::nullopt;
    QStringList identifiers;
    walk(*devices, false, [&](const QJsonObject &device, bool removable) {
        const QString path = text(device, "path");
        if (removable && !path.isEmpty() && isCardFileSystem(text(device, "fstype")) &&
            !text(device, "mountpoint").isEmpty())
            identifiers.append(path);
    });
    return identifiers;
}

std::optional<CardVolume> parseLsblkVolume(const QByteArray &json, const QString &identifier) {
    const std::optional<QJsonArray> devices = topDevices(json);
    if (!devices)
        return std::nullopt;
    std::optional<CardVolume> volume;
    walk(*devices, false, [&](const QJsonObject &device, bool) {
        if (volume || text(device, "path") != identifier)
            return;
        const QString mountPoint = text(device, "mountpoint");
        const QString uuid = text(device, "uuid");
        if (mountPoint.isEmpty() || uuid.isEmpty())
            return;
        // A FAT card without a label still needs a name; the desktop names its mount folder
        // after the volume, so that is what the user recognises.
        QString name = text(device, "label");
        if (name.isEmpty())
            name = QFileInfo(mountPoint).fileName();
        volume = CardVolume{name, mountPoint, uuid, diskSizeWords(bytes(device))};
    });
    return volume;
}

QString diskSizeWords(qint64 bytes) {
    static const char *const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    if (bytes < 1000)
        return QString::number(bytes) + QStringLiteral(" B");
    double value = static_cast<double>(bytes) / 1000.0;
    int unit = 0;
    while (value >= 999.95 && unit < 5) {
        value /= 1000.0;
        ++unit;
    }
    return QString::number(value, 'f', 1) + u' ' + QLatin1String(units[unit]);
}

QCoro::Task<std::optional<QStringList>> LsblkSdCards::listCardIdentifiers() {
    QCoro::Task<ProcessResult> running = runProcess(kLsblk, lsblkArguments());
    const ProcessResult result = co_await running;
    std::optional<QStringList> identifiers;
    if (result.succeeded()) {
        lastListing_ = result.stdOut.toUtf8();
        lastListingAge_.start();
        identifiers = parseLsblkCards(lastListing_);
    }
    co_return identifiers;
}

QCoro::Task<std::optional<CardVolume>> LsblkSdCards::readCardVolume(QString identifier) {
    if (lastListingAge_.isValid() && !lastListingAge_.hasExpired(kListingFreshMs)) {
        std::optional<CardVolume> listed = parseLsblkVolume(lastListing_, identifier);
        if (listed)
            co_return listed;
    }
    // Identifiers come from lsblk's own listing; "--" keeps any of them from reading as an option.
    const QStringList arguments = lsblkArguments() << QStringLiteral("--") << identifier;
    QCoro::Task<ProcessResult> running = runProcess(kLsblk, arguments);
    const ProcessResult result = co_await running;
    std::optional<CardVolume> volume;
    if (result.succeeded())
        volume = parseLsblkVolume(result.stdOut.toUtf8(), identifier);
    co_return volume;
}

} // namespace qorvin
