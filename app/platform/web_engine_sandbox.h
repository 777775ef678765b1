#pragma once

#include <QString>

namespace qorvin {

// Whether the embedded web engine (sign-in and document pages) can start. The engine ends the
// whole process when it runs as root with its sandbox on; it runs there only when the user turned
// the sandbox off (QTWEBENGINE_DISABLE_SANDBOX=1 or --no-sandbox in QTWEBENGINE_CHROMIUM_FLAGS).
// The app never turns it off itself.
enum class WebEngineSandbox {
    on,            // a normal user: the engine runs sandboxed
    offAsRoot,     // root, sandbox turned off by the user: runs, with a warning in the window
    refusedAsRoot, // root, sandbox on: the engine must not be started
};

WebEngineSandbox webEngineSandboxFor(bool root, bool disableSandboxSet,
                                     const QString &chromiumFlags);
// For this process: its effective user and environment.
WebEngineSandbox webEngineSandbox();

} // namespace qorvin
