// qorvin fhir devices: the devices the FHIR server knows, as the signed-in user sees them.
#include "cli_auth.h"
#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "event_output.h"
#include "fhir/repositories/device_gql_repository.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qorvin::cli {

QCoro::Task<int> fhirCommand(QStringList arguments) {
    const Command &command = commandNamed(QStringLiteral("fhir"));
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON."));
    const QCommandLineOption identifierOption(QStringLiteral("identifier"),
                                              QStringLiteral("Only devices with this identifier "
                                                             "(the recorder's CPU id)."),
                                              QStringLiteral("CPUID"));
    parser.addOption(identifierOption);
    parser.addPositionalArgument(QStringLiteral("devices"), QStringLiteral("What to list."));
    if (const std::optional<int> stop = parseCommandLine(command, parser, arguments, {1, 1}))
        co_return *stop;
    if (parser.positionalArguments().first() != QStringLiteral("devices"))
        co_return usageError(command, QStringLiteral("unknown fhir listing: ") +
                                          parser.positionalArguments().first());
    if (const std::optional<int> problem = configurationProblem())
        co_return *problem;

    QString failure;
    try {
        const AuthServices services = co_await setupAuthServices();
        DeviceSearchParameters search;
        if (parser.isSet(identifierOption))
            search.identifier = parser.value(identifierOption);
        const FhirSearchCursor<Device> found = co_await services.devices->search(search);
        if (parser.isSet(jsonOption)) {
            QJsonArray devices;
            for (const auto &edge : found.edges)
                devices.append(edge.resource.toJson());
            printJsonDocument(QJsonDocument(devices).toJson(QJsonDocument::Compact));
        } else {
            for (const auto &edge : found.edges) {
                const Device &device = edge.resource;
                QStringList identifiers;
                for (const Identifier &identifier : device.identifier)
                    identifiers.append(identifier.value.value_or(QString()));
                out() << escapeField(device.id.value_or(QString())) << '\t'
                      << escapeField(identifiers.join(u',')) << '\t'
                      << escapeField(device.owner && device.owner->reference
                                         ? *device.owner->reference
                                         : QString())
                      << '\n';
            }
            out().flush();
        }
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty())
        co_return commandFailed(failure, kJobFailed);
    co_return kSuccess;
}

} // namespace qorvin::cli
