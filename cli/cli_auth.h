#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace qorvin {
class AuthBloc;
class AzureB2cClient;
class DeviceGqlRepository;
} // namespace qorvin

namespace qorvin::cli {

class HeadlessContext;

// The configuration cannot be used (none set, no BASEURL_GRAPHQL, an address not https).
class CliSetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Pointers, not references: a coroutine's result must be assignable.
struct AuthServices {
    AuthBloc *bloc;
    AzureB2cClient *client;
    DeviceGqlRepository *devices;
};

// The configuration file chosen with --env (or QORVIN_ENV_FILE); empty means the assets' one.
void setEnvPath(const QString &path);
// The configuration file this run reads: the chosen one, else the organisation's or the
// packaged default.
QString envPath();

// Loads the configuration once and checks that the commands which reach a server can use it:
// absent when they can, else the problem is printed on stderr and the exit status given
// (kConfigurationProblem), so that nothing is contacted.
std::optional<int> configurationProblem();

// Loads the configuration and registers the GraphQL client, the repositories and AuthBloc the
// way the app does, then waits for AuthBloc's start-up check. Fails with CliSetupError.
QCoro::Task<AuthServices> setupAuthServices();

} // namespace qorvin::cli
