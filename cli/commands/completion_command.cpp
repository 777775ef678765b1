// qorvin completion bash|zsh|fish: completion scripts written from the command table, so they
// know exactly the commands, actions and options --help lists.
#include "cli_context.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "event_output.h"

#include <QRegularExpression>

namespace qorvin::cli {

namespace {

// What one command's usage lines offer after its name.
struct CommandWords {
    QString name;
    QString summary;
    QStringList actions;
    QStringList options;
    // Set when a usage line mentions EXPORT_DIR; the scripts then offer the directories under the
    // data root.
    bool takesExport = false;
    // Set by FILE or DIR in a usage line. EXPORT_DIR contains DIR, so commands that take an export
    // get file completion as well.
    bool takesFile = false;
};

// Reads the usage lines as data. For device the first line has a bracket after the name and gives
// no action, the next two give register, reset and sync-clock; the options come out as --all,
// --json, --transport, --report and --help.
CommandWords wordsOf(const Command &command) {
    CommandWords words{command.name, command.summary, {}, {}, false, false};
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    for (QString line : command.usage.split(u'\n')) {
        // The size check comes first because at(2) needs a third word; "qorvin login" has two and
        // yields no action.
        const QStringList tokens = line.trimmed().split(u' ', Qt::SkipEmptyParts);
        // "qorvin NAME ACTION|ACTION ...": lower-case words right after the name are actions.
        if (tokens.size() > 2 && !tokens.at(2).startsWith(u'[') && !tokens.at(2).startsWith(u'(') &&
            tokens.at(2) == tokens.at(2).toLower() && !tokens.at(2).startsWith(u'-')) {
            for (const QString &action : tokens.at(2).split(u'|'))
                if (!words.actions.contains(action))
                    words.actions << action;
        }
        // The match ends at the first character that is neither a lower-case letter nor a hyphen,
        // so brackets and values stay out: "[--report FILE]" gives --report.
        for (const QRegularExpressionMatch &match : option.globalMatch(line))
            if (!words.options.contains(match.captured()))
                words.options << match.captured();
        words.takesExport = words.takesExport || line.contains(QLatin1String("EXPORT_DIR"));
        words.takesFile = words.takesFile || line.contains(QLatin1String("FILE")) ||
                          line.contains(QLatin1String("DIR"));
    }
    // parseCommandLine accepts these two for each command, so they are added even where the usage
    // line leaves them out.
    for (const QString &always : {QStringLiteral("--json"), QStringLiteral("--help")})
        if (!words.options.contains(always))
            words.options << always;
    return words;
}

QList<CommandWords> table() {
    QList<CommandWords> all;
    for (const Command &command : commands())
        all << wordsOf(command);
    return all;
}

// A single quote cannot be escaped inside single quotes, so the string is closed, an escaped quote
// added and the string opened again: it's becomes 'it'\''s'.
QString quoted(QString text) {
    return u'\'' + text.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString bashScript() {
    QString names;
    QString cases;
    for (const CommandWords &words : table()) {
        // The trailing space matters: the script puts --help directly after the names.
        names += words.name + u' ';
        // For verify the branch reads: verify) words='--json --help'; exports=1; files=1 ;;
        cases += QStringLiteral("        %1) words=%2; exports=%3; files=%4 ;;\n")
                     .arg(words.name, quoted((words.actions + words.options).join(u' ')),
                          words.takesExport ? QStringLiteral("1") : QStringLiteral("0"),
                          words.takesFile ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Two separators are at work in the script. The word lists are split at spaces inside their
    // subshells, while the results are split at line breaks, which keeps paths with spaces whole.
    // The data root is cut from the output of "qorvin paths", so that command must go on printing
    // a line that starts with "dataRoot: ".
    return QStringLiteral(
               "# bash completion for qorvin, written by 'qorvin completion bash'\n"
               "_qorvin() {\n"
               "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" words= exports=0 files=0\n"
               "    local IFS=$'\\n'\n"
               "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
               "        COMPREPLY=($(IFS=' '; compgen -W '%1--help --version' -- \"$cur\"))\n"
               "        return\n"
               "    fi\n"
               "    case \"${COMP_WORDS[1]}\" in\n"
               "%2"
               "        *) return ;;\n"
               "    esac\n"
               "    COMPREPLY=($(IFS=' '; compgen -W \"$words\" -- \"$cur\"))\n"
               "    case \"$cur\" in -*) return ;; esac\n"
               "    if [ \"$exports\" = 1 ]; then\n"
               "        local root\n"
               "        root=$(qorvin paths 2>/dev/null | sed -n 's/^dataRoot: //p')\n"
               "        [ -d \"$root\" ] && COMPREPLY+=($(compgen -d -- \"${cur:-$root/}\"))\n"
               "    fi\n"
               "    [ \"$files\" = 1 ] && COMPREPLY+=($(compgen -f -- \"$cur\"))\n"
               "}\n"
               "complete -o filenames -F _qorvin qorvin\n")
        .arg(names, cases);
}

// The #compdef tag has to stay on the first line, where zsh looks for it. A change to bashScript
// reaches zsh too.
QString zshScript() {
    // zsh runs the bash function through its own bash-completion layer.
    return QStringLiteral("#compdef qorvin\n"
                          "# zsh completion for qorvin, written by 'qorvin completion zsh'\n"
                          "autoload -U +X bashcompinit && bashcompinit\n") +
           bashScript();
}

// The -f at the start turns file completion off for qorvin as a whole; the -F lines below bring it
// back for commands that take files.
QString fishScript() {
    QString script = QStringLiteral("# fish completion for qorvin, written by 'qorvin completion "
                                    "fish'\ncomplete -c qorvin -f\n");
    for (const CommandWords &words : table()) {
        script += QStringLiteral("complete -c qorvin -n __fish_use_subcommand -a %1 -d %2\n")
                      .arg(words.name, quoted(words.summary.section(u'.', 0, 0)));
        // Quoted as one word, because -n takes its condition as a single argument. It holds once
        // the command's name has been typed.
        const QString seen = QStringLiteral("'__fish_seen_subcommand_from %1'").arg(words.name);
        if (!words.actions.isEmpty())
            script += QStringLiteral("complete -c qorvin -n %1 -a %2\n")
                          .arg(seen, quoted(words.actions.join(u' ')));
        // fish wants long options without their dashes, so mid(2) turns --json into json.
        for (const QString &option : words.options)
            script += QStringLiteral("complete -c qorvin -n %1 -l %2\n").arg(seen, option.mid(2));
        if (words.takesExport)
            script += QStringLiteral(
                          "complete -c qorvin -n %1 -a '(qorvin paths 2>/dev/null | string "
                          "replace -rf \"^dataRoot: \" \"\" | read -l root; and __fish_complete_"
                          "directories $root/)'\n")
                          .arg(seen);
        if (words.takesFile)
            script += QStringLiteral("complete -c qorvin -n %1 -F\n").arg(seen);
    }
    return script;
}

} // namespace

QCoro::Task<int> completionCommand(QStringList arguments) {
    const Command &command = commandNamed(QStringLiteral("completion"));
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("shell"), QStringLiteral("bash, zsh or fish."),
                                 QStringLiteral("bash|zsh|fish"));
    if (const std::optional<int> stop = parseCommandLine(command, parser, arguments, {1, 1}))
        co_return *stop;
    // first() is valid because parseCommandLine insisted on exactly one positional argument.
    const QString shell = parser.positionalArguments().first();
    QString script;
    if (shell == u"bash")
        script = bashScript();
    else if (shell == u"zsh")
        script = zshScript();
    else if (shell == u"fish")
        script = fishScript();
    else
        co_return usageError(command,
                             QStringLiteral("unknown shell: %1 (bash, zsh or fish)").arg(shell));
    // The script goes along both as plain text and as a field, so a JSON reader can take it from
    // the result.
    co_return commandSucceeded(
        script, {{QStringLiteral("shell"), shell}, {QStringLiteral("script"), script}});
}

} // namespace qorvin::cli
