#include "service_setup.h"

#include "app_logger.h"
#include "auth/auth_bloc.h"
#include "auth/authorization_token.h"
#include "auth/oauth_client_provider.h"
#include "config/env.h"
#include "core/log_hub.h"
#include "core/native_channels.h"
#include "core/navigator_key.h"
#include "core/preference_store.h"
#include "core/service_registry.h"
#include "core/system_clock.h"
#include "device/device_cubit.h"
#include "fhir/repositories/device_gql_repository.h"
#include "fhir/repositories/practitioner_role_gql_repository.h"
#include "fhir/repositories/user_gql_repository.h"
#include "filemanagement/sd_cards_cubit.h"
#include "graphql/graphql_client.h"
#include "jobs/jobs_cubit.h"
#include "platform/recorder_simulator.h"
#include "platform/usb_event_source.h"

namespace qorvin {

void listenToUsbEvents(UsbEventSource &source) {
    ServiceRegistry &registry = ServiceRegistry::instance();
    // The recorder first: an attach starts its short polling, a detach drops it at once.
    if (registry.isRegistered<DeviceCubit>()) {
        DeviceCubit &device = registry.get<DeviceCubit>();
        source.subscribe(
            &device, [&device] { device.onDeviceConnect(); },
            [&device] { device.onDeviceDisconnect(); });
    }
    SdCardsCubit &sdCards = registry.get<SdCardsCubit>();
    source.subscribe(
        &sdCards, [&sdCards] { sdCards.onCardConnect(); },
        [&sdCards] { sdCards.checkConnectedSdCards(); });
}

QCoro::Task<> setup(SetupOptions options) {
    ServiceRegistry &registry = ServiceRegistry::instance();

    // 1. Configuration.
    try {
        Env::init(options.envPath.isEmpty() ? Env::defaultPath() : options.envPath);
        Env::requireSecureEndpoints();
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

    // 6. The recorder, looked for at once.
    if (const std::optional<QString> simulator = recorderSimulatorStateFile())
        AppLogger::instance().debug(
            QStringLiteral("Development option: the recorder is simulated (") + *simulator +
            QStringLiteral(")"));
    registry.registerEager(std::make_unique<DeviceCubit>());

    // 7. The inserted SD cards, looked for once at start-up.
    {
        auto sdCards = std::make_unique<SdCardsCubit>();
        sdCards->onCardConnect();
        registry.registerEager(std::move(sdCards));
    }

    // 8. Log hub.
    registry.registerEager(std::make_unique<LogHub>());

    // 9. The state-holder observer: AuthBloc, the one event-driven holder, reports its events
    //    and transitions to the log hub itself.
    // 10. Start at login, not waited for; 11. the shell's routing events, which move the app
    //     only while a user is signed in (AuthBloc comes at step 16; asked when an event comes).
    if (options.channels) {
        registerAppToRunAtStartup(*options.channels);
        registerNativeCommunicationChannels(
            *options.channels, registry.get<NavigatorKey>(),
            [] {
                ServiceRegistry &services = ServiceRegistry::instance();
                return services.isRegistered<AuthBloc>() &&
                       services.get<AuthBloc>().state().isAuthenticated();
            },
            options.navigate);
    }
    // 12. USB attach/detach events, started without waiting.
    {
        std::unique_ptr<UsbEventSource> usbEvents =
            options.usbEvents ? options.usbEvents() : systemUsbEventSource();
        UsbEventSource &source = registry.registerEager(std::move(usbEvents));
        listenToUsbEvents(source);
        source.start();
    }

    // 13.-16. The GraphQL client, the repositories, the identity-provider client provider and
    //         AuthBloc. Without the organisation's configuration there is nobody to contact: the
    //         sign-in page says so and offers no sign-in.
    if (!Env::isConfigured()) {
        qCWarning(lcApp).noquote()
            << QStringLiteral("No organisation configuration in %1: no server is contacted")
                   .arg(Env::path());
        co_return;
    }
    try {
        registerGraphQlAndAuthServices();
    } catch (const EnvError &error) {
        throw StartupError(error.what());
    }
}

void registerGraphQlAndAuthServices() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    // 13. The GraphQL client needs the endpoint; without it start-up stops here.
    const QString endpoint = Env::baseUrlGraphQl();
    const LogHub &hub = registry.get<LogHub>();
    GraphQlClient &client = registry.registerEager(std::make_unique<GraphQlClient>(
        QUrl(endpoint),
        // AuthBloc is looked up at request time: it is registered last.
        []() -> QCoro::Task<std::optional<QString>> {
            const std::optional<QString> token =
                co_await authorizationToken(ServiceRegistry::instance().get<AuthBloc>());
            co_return token;
        },
        HttpLogInterceptor(Env::exposeLogs(), [&hub](const QString &line, bool isError) {
            if (isError)
                hub.error(line);
            else
                hub.debug(line);
        })));

    // 14. The GraphQL repositories, all on the one client.
    registry.registerEager(std::make_unique<PractitionerGqlRepository>());
    auto &roles = registry.registerEager(std::make_unique<PractitionerRoleGqlRepository>(client));
    auto &users = registry.registerEager(std::make_unique<UserGqlRepository>(client));
    registry.registerEager(
        std::make_unique<DeviceGqlRepository>(client, std::make_unique<DeviceUpdateStream>()));

    // 15. The identity-provider client provider.
    const std::optional<QString> developmentAuthority = identityAuthorityOverride();
    if (developmentAuthority)
        qCWarning(lcApp).noquote()
            << (QStringLiteral("QORVIN_IDENTITY_AUTHORITY is set: signing in against %1, not the "
                               "configured tenant. Development only.")
                    .arg(*developmentAuthority));
    const std::optional<QString> authority =
        developmentAuthority ? developmentAuthority : Env::azureAuthority();
    auto &provider = registry.registerEager(std::make_unique<OAuthClientProvider>(
        OAuthClientConfig{.clientId = Env::azureClientId(),
                          .navigatorKey = &registry.get<NavigatorKey>(),
                          .policy = Env::azureB2cPolicy(),
                          .redirectUri = Env::azureRedirectUri(),
                          .scope = Env::azureScope(),
                          .tenant = Env::azureTenant(),
                          .tokenIdentifier = Env::azureTokenIdentifier()},
        Env::azureB2cPolicy(), authority));

    // 16. AuthBloc; creating it starts its own start-up check.
    registry.registerEager(std::make_unique<AuthBloc>(registry.get<SystemClock>(), provider, roles,
                                                      registry.get<PreferenceStore>(), users));
}

} // namespace qorvin
