#include "platform/web_engine_sandbox.h"

#include <QStringList>
#include <QtGlobal>

#include <unistd.h>

namespace qorvin {

WebEngineSandbox webEngineSandboxFor(bool root, bool disableSandboxSet,
                                     const QString &chromiumFlags) {
    if (!root)
        return WebEngineSandbox::on;
    // The engine turns the sandbox off when the variable is set at all, whatever its value.
    const bool disabled =
        disableSandboxSet || chromiumFlags.split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                 .contains(QStringLiteral("--no-sandbox"));
    return disabled ? WebEngineSandbox::offAsRoot : WebEngineSandbox::refusedAsRoot;
}

WebEngineSandbox webEngineSandbox() {
    return webEngineSandboxFor(::geteuid() == 0,
                               qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"),
                               qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"));
}

} // namespace qorvin
