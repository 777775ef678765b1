#include "device/smp/smp_answers.h"

#include <QCborArray>
#include <QCborValue>
#include <QRegularExpression>

namespace qorvin {

namespace {

std::optional<QByteArray> hashOf(const QCborValue &value) {
    if (value.isByteArray())
        return value.toByteArray();
    if (value.isString()) {
        static const QRegularExpression hexText(QStringLiteral("^([0-9a-fA-F]{2})+$"));
        const QString text = value.toString();
        if (hexText.match(text).hasMatch())
            return QByteArray::fromHex(text.toLatin1());
    }
    return std::nullopt;
}

// A flag that may be left out when false; any other type than a boolean is invalid.
bool flag(const QCborMap &entry, const char *name, bool &valid) {
    const QCborValue value = entry.value(QLatin1String(name));
    if (value.isUndefined())
        return false;
    if (!value.isBool())
        valid = false;
    return value.toBool();
}

} // namespace

std::variant<QList<SmpImageSlot>, QString> readSmpImageSlots(const QCborMap &answer) {
    const QCborValue images = answer.value(QLatin1String("images"));
    if (!images.isArray())
        return QStringLiteral("image list without \"images\"");
    QList<SmpImageSlot> entries;
    for (const QCborValue &item : images.toArray()) {
        if (!item.isMap())
            return QStringLiteral("image list entry is not a map");
        const QCborMap entry = item.toMap();
        const QCborValue image = entry.value(QLatin1String("image"));
        const QCborValue slot = entry.value(QLatin1String("slot"));
        const QCborValue version = entry.value(QLatin1String("version"));
        const std::optional<QByteArray> hash = hashOf(entry.value(QLatin1String("hash")));
        if (!slot.isInteger() || !version.isString() || !hash)
            return QStringLiteral("image list entry without slot, version or hash");
        if (!image.isUndefined() && !image.isInteger())
            return QStringLiteral("image list entry with a bad image number");
        const qint64 slotNumber = slot.toInteger();
        const qint64 imageNumber = image.toInteger(0);
        if (slotNumber < 0 || slotNumber > 0xffff || imageNumber < 0 || imageNumber > 0xffff)
            return QStringLiteral("image list entry with a slot out of range");
        bool valid = true;
        SmpImageSlot read{.image = static_cast<int>(imageNumber),
                          .slot = static_cast<int>(slotNumber),
                          .version = version.toString(),
                          .hash = *hash,
                          .bootable = flag(entry, "bootable", valid),
                          .pending = flag(entry, "pending", valid),
                          .confirmed = flag(entry, "confirmed", valid),
                          .active = flag(entry, "active", valid),
                          .permanent = flag(entry, "permanent", valid)};
        if (!valid)
            return QStringLiteral("image list entry with a flag that is not true or false");
        entries.append(read);
    }
    return entries;
}

std::variant<QMap<QString, quint64>, QString> readSmpStatFields(const QCborMap &answer) {
    const QCborValue fields = answer.value(QLatin1String("fields"));
    if (!fields.isMap())
        return QStringLiteral("statistics without \"fields\"");
    QMap<QString, quint64> values;
    const QCborMap map = fields.toMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!it.key().isString() || !it.value().isInteger() || it.value().toInteger() < 0)
            continue;
        values.insert(it.key().toString(), static_cast<quint64>(it.value().toInteger()));
    }
    return values;
}

} // namespace qorvin
