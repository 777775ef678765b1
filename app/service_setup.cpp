#include "service_setup.h"

#include "app_logger.h"
#include "config/env.h"
#include "core/log_hub.h"
#include "core/native_channels.h"
#include "core/navigator_key.h"
#include "core/preference_store.h"
#include "core/service_registry.h"
#include "core/system_clock.h"
#include "filemanagement/sd_cards_cubit.h"
#include "jobs/jobs_cubit.h"

namespace qorvin {

QCoro::Task<> setup(SetupOptions options) {
    ServiceRegistry &registry = ServiceRegistry::instance();

    // 1. Configuration.
    try {
        Env::init(options.envPath.isEmpty() ? Env::defaultPath() : options.envPath);
    } catch (const EnvError &error) {
        throw StartupError(error.what());
    }

    // 2. Root navigator key.
    registry.registerLazy<NavigatorKey>([] { return std::make_unique<NavigatorKey>(); });

    // 3. Preference store; from here on it can be looked up synchronously.
    registry.registerLazyAsync<PreferenceStore>(
        []() -> QCoro::Task<std::unique_ptr<PreferenceStore>> {
            co_return std::make_unique<PreferenceStore>();
        });
    co_await registry.getAsync<PreferenceStore>();

    // 4. System clock.
    registry.registerLazy<SystemClock>([] { return std::make_unique<SystemClock>(); });

    // 5. The job list.
    registry.registerEager(std::make_unique<JobsCubit>());

    // 6. DeviceCubit joins here with the device link.
    // 7. The inserted SD cards, looked for once at start-up.
    {
        auto sdCards = std::make_unique<SdCardsCubit>();
        sdCards->onCardConnect();
        registry.registerEager(std::move(sdCards));
    }

    // 8. Log hub.
    registry.registerEager(std::make_unique<LogHub>());

    // 9. The state-holder observer joins here with the authentication state machine, the one
    //    event-driven holder it reports on.
    // 10. Start at login, not waited for; 11. the shell's routing events.
    if (options.channels) {
        registerAppToRunAtStartup(*options.channels);
        // Sign-in joins here with the authentication state machine; until then the app opens
        // signed in, so every mounted root may route.
        registerNativeCommunicationChannels(
            *options.channels, registry.get<NavigatorKey>(), [] { return true; }, options.navigate);
    }
    // 12. USB attach/detach listening joins here with the device link.

    // 13. The GraphQL client needs the endpoint; without it start-up stops here.
    try {
        AppLogger::instance().debug(QStringLiteral("GraphQL endpoint: ") + Env::baseUrlGraphQl());
    } catch (const EnvError &error) {
        throw StartupError(error.what());
    }

    // 14. The GraphQL repositories, 15. the identity-provider client provider and 16. AuthBloc
    //     join here with the FHIR and sign-in features.
}

} // namespace qorvin
