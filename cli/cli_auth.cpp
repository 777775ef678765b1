#include "cli_auth.h"

#include "auth/auth_bloc.h"
#include "auth/oauth_client_provider.h"
#include "cli_context.h"
#include "config/env.h"
#include "core/service_registry.h"
#include "fhir/repositories/device_gql_repository.h"
#include "service_setup.h"

#include <QCoroSignal>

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

QCoro::Task<AuthServices> setupAuthServices() {
    co_await setupHeadless();
    ServiceRegistry &registry = ServiceRegistry::instance();
    try {
        Env::init(envPath());
        registerGraphQlAndAuthServices();
    } catch (const EnvError &error) {
        throw CliSetupError(error.what());
    }
    auto &bloc = registry.get<AuthBloc>();
    while (bloc.state().isBusy())
        co_await qCoro(&bloc, &StateHolderBase::changed);
    co_return AuthServices{&bloc, &registry.get<OAuthClientProvider>().getClient(),
                           &registry.get<DeviceGqlRepository>()};
}

} // namespace qorvin::cli
