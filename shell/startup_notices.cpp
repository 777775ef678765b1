#include "startup_notices.h"

#include "app_logger.h"
#include "core/development_switches.h"
#include "l10n/s.h"
#include "platform/web_engine_sandbox.h"
#include "qorvin.h"

namespace qorvin::shell {

namespace {

void show(Qorvin &root) {
    const S s;
    const QStringList ignored = ignoredDevelopmentSwitches();
    if (!ignored.isEmpty()) {
        AppLogger::instance().debug(QStringLiteral("Ignored development settings: ") +
                                    ignored.join(QStringLiteral(", ")));
        root.showMessage(s.developmentSwitchesIgnored(ignored.join(QStringLiteral(", "))), false);
    }
    if (webEngineSandbox() == WebEngineSandbox::offAsRoot)
        root.showMessage(s.webEngineWithoutSandbox(), true);
}

} // namespace

void showStartupNotices(Qorvin &root) {
    if (!root.locale().languageCode.isEmpty()) {
        show(root);
        return;
    }
    QObject::connect(
        &root, &Qorvin::localeApplied, &root, [&root] { show(root); }, Qt::SingleShotConnection);
}

} // namespace qorvin::shell
