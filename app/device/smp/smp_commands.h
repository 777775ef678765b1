#pragma once

#include "device/smp/smp_answers.h"
#include "device/smp/smp_client.h"

#include <QDateTime>

#include <functional>

namespace qorvin {

// The management commands the recorder's maintenance needs, over an SmpClient. Each throws
// SmpError when the recorder refuses, does not answer, or answers in the wrong form.

// Asks the recorder to say `text` back; returns what it said.
QCoro::Task<QString> smpEcho(SmpClient &client, QString text);
// Restarts the recorder. The port is closed afterwards: the recorder leaves the bus.
QCoro::Task<> smpReset(SmpClient &client);
// The recorder's clock text for a moment: the computer's local wall time with its offset from
// UTC, as RFC 3339 writes it and as the `mcumgr` tool sends "now" (2026-07-15T14:00:00+02:00).
// A recorder that keeps wall time without a zone shows the user's clock either way.
QString smpDateTimeText(const QDateTime &moment);
QCoro::Task<> smpSetDateTime(SmpClient &client, QDateTime moment);
// The named statistics group's fields.
QCoro::Task<QMap<QString, quint64>> smpReadStatistics(SmpClient &client, QString group);
// The recorder's image slots.
QCoro::Task<QList<SmpImageSlot>> smpReadImageState(SmpClient &client);
// Marks the image with `hash` for a test boot (`confirm` false) or confirms it for good.
QCoro::Task<QList<SmpImageSlot>> smpWriteImageState(SmpClient &client, QByteArray hash,
                                                    bool confirm);

struct SmpUploadOptions {
    // The largest SMP packet (header and CBOR) sent: the recorder's receive buffer must hold a
    // whole packet, and smaller packets cost more framing.
    qsizetype maxPacket = 512;
    // The first chunk may make the recorder erase its second slot before it answers.
    std::chrono::milliseconds firstChunkTimeout{20000};
    // Answers that do not move the offset forward, in a row, before the upload is given up.
    int stallLimit = 3;
};

// An image to upload, read piece by piece.
struct SmpUploadSource {
    qint64 size = 0;
    // The whole image's SHA-256 (32 bytes).
    QByteArray sha256;
    // Up to `maxBytes` from `offset`; fewer only at the end. Empty means the image cannot be
    // read there, which ends the upload.
    std::function<QByteArray(qint64 offset, qint64 maxBytes)> read;

    static SmpUploadSource fromBytes(QByteArray image);
};

// Uploads an image into the recorder's second slot in chunks. The first chunk carries the
// image's length and SHA-256; every answer names the offset the recorder wants next, which is
// where the upload goes on (so an upload the recorder already partly holds resumes there).
// `progress` hears the bytes acknowledged so far and the total after every answer.
QCoro::Task<> smpUploadImage(SmpClient &client, SmpUploadSource image,
                             std::function<void(qint64, qint64)> progress = {},
                             SmpUploadOptions options = {});

} // namespace qorvin
