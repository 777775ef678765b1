#pragma once

namespace qorvin {
class Qorvin;
}

namespace qorvin::shell {

// Tells the user once, at start, what they must know about this run: development settings that
// this build ignored, and the web engine running without its sandbox as root. Shown in the
// interface language, so it waits for that to be applied.
void showStartupNotices(Qorvin &root);

} // namespace qorvin::shell
