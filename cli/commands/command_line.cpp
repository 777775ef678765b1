#include "commands/command_line.h"

#include "cli_context.h"
#include "event_output.h"

namespace qorvin::cli {

namespace {

// QCommandLineParser's help starts with a usage line built from the program's path; the
// command's own usage line replaces it.
QString commandHelp(const Command &command, const QCommandLineParser &parser) {
    QString help = parser.helpText();
    const qsizetype firstLineEnd = help.indexOf(u'\n');
    help.remove(0, firstLineEnd < 0 ? help.size() : firstLineEnd + 1);
    return QStringLiteral("usage: ") + command.usage + u'\n' + command.summary + u'\n' + help;
}

} // namespace

std::optional<int> parseCommandLine(const Command &command, QCommandLineParser &parser,
                                    const QStringList &arguments, PositionalCount positional) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    // Every command takes --json (the events' face was chosen from it before the command ran);
    // the command reads it with its own option of that name.
    parser.addOption(QCommandLineOption(
        QStringLiteral("json"),
        QStringLiteral("Print JSON: a listing as one document, a long command's events as one "
                       "object per line.")));
    // The parser expects the program's name first.
    if (!parser.parse(QStringList{QStringLiteral("qorvin")} + arguments))
        return usageError(command, parser.errorText());
    if (parser.isSet(help)) {
        const QString text = commandHelp(command, parser);
        return commandSucceeded(text, {{QStringLiteral("name"), command.name},
                                       {QStringLiteral("usage"), command.usage},
                                       {QStringLiteral("summary"), command.summary},
                                       {QStringLiteral("help"), text}});
    }
    const QStringList rest = parser.positionalArguments();
    if (rest.size() < positional.min)
        return usageError(command, QStringLiteral("missing argument"));
    if (rest.size() > positional.max)
        return usageError(command,
                          QStringLiteral("unexpected argument: ") + rest.at(positional.max));
    return std::nullopt;
}

} // namespace qorvin::cli
