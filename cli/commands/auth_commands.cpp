// qorvin login, logout and whoami: the app's sign-in from the command line.
#include "auth/auth_bloc.h"
#include "auth/azure_b2c_client.h"
#include "cli_auth.h"
#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "event_output.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qorvin::cli {

namespace {

// Gives the services, or prints why there are none.
QCoro::Task<std::optional<AuthServices>> authServices() {
    // Carries the message out of the catch block, because the exception object is gone once its
    // handler ends.
    QString failure;
    try {
        // A CliSetupError turns into an empty result; an exception of another type passes through
        // to the awaiting command.
        AuthServices services = co_await setupAuthServices();
        co_return services;
    } catch (const CliSetupError &error) {
        failure = QString::fromUtf8(error.what());
    }
    // The reason is reported here, so a caller that gets nothing just returns kJobFailed and adds
    // no message of its own.
    commandFailed(failure, kJobFailed);
    co_return std::nullopt;
}

// Flattens the nested codes of a role into one list: two concepts with two codings each give up to
// four entries. Codings without a code are skipped and duplicates stay, so the list can be empty
// or shorter than the number of codings.
QStringList roleCodes(const PractitionerRole &role) {
    QStringList codes;
    for (const CodeableConcept &code : role.code) {
        for (const Coding &coding : code.coding) {
            if (coding.code)
                codes.append(*coding.code);
        }
    }
    return codes;
}

} // namespace

QCoro::Task<int> loginCommand(QStringList arguments) {
    QCommandLineParser parser;
    if (const std::optional<int> stop =
            parseCommandLine(commandNamed(QStringLiteral("login")), parser, arguments, {0, 0}))
        co_return *stop;
    if (const std::optional<int> problem = configurationProblem())
        co_return *problem;
    const std::optional<AuthServices> services = co_await authServices();
    if (!services)
        co_return kJobFailed;
    // A token alone does not make the sign-in a success; the state is read afterwards to see
    // whether the user was accepted too.
    const bool gotToken = co_await services->bloc->authenticate();
    const AuthState &state = services->bloc->state();
    // Two failures meet here. Without a token the client's last login failure gives the reason;
    // with a token but no authenticated state, the server does not know the user.
    if (!gotToken || !state.isAuthenticated()) {
        const QString reason = gotToken ? QStringLiteral("the server does not know this user")
                                        : services->client->lastLoginFailure();
        // An empty reason drops the colon as well, so the message then reads just "sign-in
        // failed".
        co_return commandFailed(QStringLiteral("sign-in failed") +
                                    (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason),
                                kJobFailed);
    }
    // An authenticated user may still lack a reference, which is written here as an empty string.
    const QString reference = state.authenticated()->userReference.value_or(QString());
    co_return commandSucceeded(QStringLiteral("Signed in as ") + escapeField(reference) + u'\n',
                               {{QStringLiteral("reference"), reference}});
}

QCoro::Task<int> logoutCommand(QStringList arguments) {
    QCommandLineParser parser;
    if (const std::optional<int> stop =
            parseCommandLine(commandNamed(QStringLiteral("logout")), parser, arguments, {0, 0}))
        co_return *stop;
    if (const std::optional<int> problem = configurationProblem())
        co_return *problem;
    const std::optional<AuthServices> services = co_await authServices();
    if (!services)
        co_return kJobFailed;
    QString failure;
    try {
        // The state is not checked first, so running logout while nobody is signed in takes the
        // same path.
        co_await services->bloc->logout();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    // Exits with kJobFailed although the session has ended, so that a script notices tokens may
    // still be stored.
    if (!failure.isEmpty()) {
        co_return commandFailed(
            QStringLiteral("signed out, but the stored tokens could not be removed: ") + failure,
            kJobFailed);
    }
    co_return commandSucceeded(QStringLiteral("Signed out.\n"));
}

QCoro::Task<int> whoamiCommand(QStringList arguments) {
    QCommandLineParser parser;
    // Not added to the parser: parseCommandLine registers its own --json, and isSet looks an
    // option up by name, so this object serves as the key. Adding it here as well would make the
    // later addOption refuse the duplicate name.
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON."));
    if (const std::optional<int> stop =
            parseCommandLine(commandNamed(QStringLiteral("whoami")), parser, arguments, {0, 0}))
        co_return *stop;
    if (const std::optional<int> problem = configurationProblem())
        co_return *problem;
    const std::optional<AuthServices> services = co_await authServices();
    if (!services)
        co_return kJobFailed;
    const AuthState &state = services->bloc->state();
    // This check must stay ahead of the dereference of state.authenticated() below. It has its own
    // exit status, so a script can tell "sign in first" from a failed setup.
    if (!state.isAuthenticated())
        co_return failWith(QStringLiteral("Not signed in. Sign in with qorvin login, then try "
                                          "again."),
                           kNotSignedIn);
    const Authenticated &user = *state.authenticated();
    // A missing role list is treated like an empty one: no role lines as text, an empty array as
    // JSON.
    const QList<PractitionerRole> roles =
        user.practitionerRoles.value_or(QList<PractitionerRole>());
    if (parser.isSet(jsonOption)) {
        // Absent values become JSON null and keep their key, since a default QJsonValue is null. A
        // role without an organization still carries "organization": null.
        QJsonArray rolesJson;
        for (const PractitionerRole &role : roles)
            rolesJson.append(QJsonObject{
                {QStringLiteral("id"), role.id ? QJsonValue(*role.id) : QJsonValue()},
                {QStringLiteral("codes"), QJsonArray::fromStringList(roleCodes(role))},
                {QStringLiteral("organization"), role.organization && role.organization->reference
                                                     ? QJsonValue(*role.organization->reference)
                                                     : QJsonValue()}});
        const QJsonObject json{
            {QStringLiteral("reference"),
             user.userReference ? QJsonValue(*user.userReference) : QJsonValue()},
            {QStringLiteral("userId"), state.userId() ? QJsonValue(*state.userId()) : QJsonValue()},
            {QStringLiteral("roles"), rolesJson}};
        // Its fields as they always were, with the result event's keys beside them.
        co_return commandSucceeded({}, json);
    }
    out() << "reference: "
          << escapeField(user.userReference.value_or(QStringLiteral("(anonymous)"))) << '\n';
    // A role with the codes a and b at Organization/7 prints "role: a,b at Organization/7";
    // without an organization reference the line ends after the codes.
    for (const PractitionerRole &role : roles) {
        out() << "role: " << escapeField(roleCodes(role).join(u','));
        if (role.organization && role.organization->reference)
            out() << " at " << escapeField(*role.organization->reference);
        out() << '\n';
    }
    out().flush();
    co_return kSuccess;
}

} // namespace qorvin::cli
