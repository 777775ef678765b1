#pragma once

#include "platform/recorder_port.h"

#include <QString>

#include <optional>

namespace qorvin {

// Development option: QORVIN_RECORDER_PORT names the serial port (or a link to it) discovery
// reports as the recorder's, for a recorder simulated on a pseudo-terminal. A deployment never
// sets it.
inline constexpr auto kRecorderPortVariable = "QORVIN_RECORDER_PORT";

std::optional<QString> recorderPortOverride();

// The port the option names: found while the path exists; its node is the path itself.
class OverriddenRecorderPort : public RecorderPort {
public:
    explicit OverriddenRecorderPort(QString path);
    QCoro::Task<QString> checktty() override;
    QString devicePath(const QString &ttyName) const override;

private:
    QString path_;
};

} // namespace qorvin
