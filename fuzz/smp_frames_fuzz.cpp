// The SMP serial frame decoder on arbitrary bytes, delivered in pieces.
#include "device/smp/smp_serial_frames.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1),
                               static_cast<qsizetype>(size - 1));
    // The first byte chooses how the line delivers the rest.
    const qsizetype piece = 1 + data[0] % 64;
    qorvin::SmpFrameDecoder decoder;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        decoder.feed(bytes.sliced(at, qMin(piece, bytes.size() - at)));
    decoder.takeFaults();
    while (decoder.hasPacket()) {
        const QByteArray packet = decoder.takePacket();
        if (packet.size() > 0xffff - 2)
            __builtin_trap(); // the 16-bit length bounds every packet
        // What was decoded encodes and decodes to itself.
        qorvin::SmpFrameDecoder again;
        for (const QByteArray &frame : qorvin::encodeSmpFrames(packet)) {
            if (frame.size() > qorvin::smp::kFrameLimit)
                __builtin_trap();
            again.feed(frame);
        }
        if (!again.hasPacket() || again.takePacket() != packet)
            __builtin_trap();
    }
    return 0;
}
