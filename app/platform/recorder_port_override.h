#pragma once

#include "platform/recorder_port.h"

#include <QString>

#include <optional>

namespace qorvin {

// Development option: QORVIN_RECORDER_PORT names the serial port (or a link to it) discovery
// reports as the recorder's, for a recorder simulated on a pseudo-terminal; several ports
// separated by commas stand for several recorders, the first being the one a single-recorder
// view shows. A deployment never sets it.
inline constexpr auto kRecorderPortVariable = "QORVIN_RECORDER_PORT";

std::optional<QString> recorderPortOverride();

// The ports a value of the option names, in order: split at commas, blanks around each
// trimmed, empty ones left out.
QStringList recorderPortList(const QString &value);

// The ports the option names: each found while its path exists; its node is the path itself.
class OverriddenRecorderPort : public RecorderPort {
public:
    explicit OverriddenRecorderPort(QString path);
    explicit OverriddenRecorderPort(QStringList paths);
    QCoro::Task<QString> checktty() override;
    QCoro::Task<QStringList> checkttys() override;
    QString devicePath(const QString &ttyName) const override;

private:
    QStringList existingPaths() const;

    QStringList paths_;
};

} // namespace qorvin
