#include "core/job_settings.h"
#include "core/navigator_key.h"
#include "settings/settings_cubit.h"

namespace qorvin {

// Beside the settings store, so that the core's root context hands the jobs plain values
// without the jobs (or the core) knowing the store.
JobSettings RootContext::jobSettings() {
    const SettingsState &state = settings().state();
    return {state.analysisBinaryPath, state.downloadDirectoryPath};
}

} // namespace qorvin
