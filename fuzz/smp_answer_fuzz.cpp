// The readers of SMP answers (header, CBOR body, error forms, image list, statistics) on
// arbitrary packets.
#include "device/recorder/native_recorder_commands.h"
#include "device/smp/smp_answers.h"
#include "device/smp/smp_message.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView packet(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto read = qorvin::readSmpAnswer(packet);
    const auto *answer = std::get_if<qorvin::SmpAnswer>(&read);
    if (!answer)
        return 0;
    if (answer->header.length != packet.size() - qorvin::SmpHeader::kSize)
        __builtin_trap();
    if (const auto error = qorvin::smpAnswerError(answer->body); error && error->rc == 0)
        __builtin_trap(); // only a non-zero code is an error
    qorvin::readSmpStatFields(answer->body);
    const auto listed = qorvin::readSmpImageSlots(answer->body);
    if (const auto *entries = std::get_if<QList<qorvin::SmpImageSlot>>(&listed)) {
        const qorvin::RecorderImages images = qorvin::NativeRecorderCommands::imagesOf(*entries);
        for (const QString &key : images.versions.keys() + images.hashes.keys())
            if (key != QLatin1String("0") && key != QLatin1String("1"))
                __builtin_trap();
    }
    return 0;
}
