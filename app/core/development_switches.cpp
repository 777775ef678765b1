#include "core/development_switches.h"

#include <QtGlobal>

#include <array>

#ifndef QORVIN_DEVELOPMENT_SWITCHES
#error "QORVIN_DEVELOPMENT_SWITCHES must be defined by the build (0 or 1)"
#endif

namespace qorvin {

namespace {

constexpr std::array kVariables{"QORVIN_ENV_FILE", "QORVIN_IDENTITY_AUTHORITY",
                                "QORVIN_SAMPLE_CARDS", "QORVIN_RECORDER_SIMULATOR",
                                "QORVIN_RECORDER_PORT"};

QStringList &notedSwitches() {
    static QStringList noted;
    return noted;
}

} // namespace

bool developmentSwitchesBuiltIn() {
    return QORVIN_DEVELOPMENT_SWITCHES != 0;
}

std::optional<QString> developmentVariable(const char *name) {
#if QORVIN_DEVELOPMENT_SWITCHES
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty())
        return value;
#else
    Q_UNUSED(name)
#endif
    return std::nullopt;
}

QStringList ignoredDevelopmentSwitches() {
    if (developmentSwitchesBuiltIn())
        return {};
    QStringList ignored = notedSwitches();
    for (const char *name : kVariables) {
        if (!qEnvironmentVariableIsEmpty(name))
            ignored.append(QString::fromLatin1(name));
    }
    return ignored;
}

void noteIgnoredSwitch(const QString &name) {
    if (!developmentSwitchesBuiltIn() && !notedSwitches().contains(name))
        notedSwitches().append(name);
}

} // namespace qorvin
