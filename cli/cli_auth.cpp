#include "cli_auth.h"

#include "auth/auth_bloc.h"
#include "auth/oauth_client_provider.h"
#include "cli_context.h"
#include "config/env.h"
#include "core/service_registry.h"
#include "core/signal_wait.h"
#include "event_output.h"
#include "fhir/repositories/device_gql_repository.h"
#include "service_setup.h"
#include "utils/terminal_text.h"

namespace qorvin::cli {

namespace {
QString &chosenEnvPath() {
    static QString path;
    return path;
}
} // namespace

void setEnvPath(const QString &path) {
    chosenEnvPath() = path;
}

QString envPath() {
    return chosenEnvPath().isEmpty() ? Env::defaultPath() : chosenEnvPath();
}

namespace {

// Loads the configuration and checks it; fails with CliSetupError.
void loadUsableConfiguration() {
    try {
        Env::init(envPath());
        if (!Env::isConfigured())
            throw CliSetupError(
                QStringLiteral(
                    "this computer has no organisation configuration yet: %1 is absent or sets "
                    "no key, so no server is contacted. Fill it in (its comments say how), then "
                    "check it with: qorvin doctor")
                    .arg(envPath())
                    .toStdString());
        Env::requireSecureEndpoints();
        Env::baseUrlGraphQl();
    } catch (const EnvError &error) {
        throw CliSetupError(error.what());
    }
}

} // namespace

std::optional<int> configurationProblem() {
    try {
        loadUsableConfiguration();
        return std::nullopt;
    } catch (const CliSetupError &error) {
        return commandFailed(QString::fromUtf8(error.what()), kConfigurationProblem);
    }
}

QCoro::Task<AuthServices> setupAuthServices() {
    loadUsableConfiguration();
    co_await setupHeadless();
    ServiceRegistry &registry = ServiceRegistry::instance();
    try {
        registerGraphQlAndAuthServices();
    } catch (const EnvError &error) {
        throw CliSetupError(error.what());
    }
    auto &bloc = registry.get<AuthBloc>();
    while (bloc.state().isBusy()) {
        SignalWait changed(&bloc, &StateHolderBase::changed);
        co_await changed;
    }
    co_return AuthServices{&bloc, &registry.get<OAuthClientProvider>().getClient(),
                           &registry.get<DeviceGqlRepository>()};
}

} // namespace qorvin::cli
