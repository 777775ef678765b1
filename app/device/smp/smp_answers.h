#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QList>
#include <QMap>
#include <QString>

#include <variant>

namespace qorvin {

// One entry of the recorder's image list.
struct SmpImageSlot {
    int image = 0;
    int slot = 0;
    QString version;
    // The image's SHA-256 as the recorder reports it (raw bytes).
    QByteArray hash;
    bool bootable = false;
    bool pending = false;
    bool confirmed = false;
    bool active = false;
    bool permanent = false;

    bool operator==(const SmpImageSlot &) const = default;
};

// The slots of an image-state answer ({"images": [{...}, ...]}). An entry without a slot
// number, version or hash, or with fields of the wrong type, makes the whole answer invalid:
// the text says why. The hash may come as a byte string or as hexadecimal text.
std::variant<QList<SmpImageSlot>, QString> readSmpImageSlots(const QCborMap &answer);

// The fields of a statistics answer ({"name": ..., "fields": {name: unsigned}}); entries whose
// value is not an unsigned integer are left out. Invalid without a "fields" map.
std::variant<QMap<QString, quint64>, QString> readSmpStatFields(const QCborMap &answer);

} // namespace qorvin
