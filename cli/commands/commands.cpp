/*
 * Keeps the table of subcommands, each with its name, usage, summary and the coroutine that runs
 * it, and the helpers that look a command up and report its misuse. The texts in the table do more
 * than fill the help: the completion scripts take their commands, actions and options from them,
 * and usageError repeats the usage line. A command function fetches its own entry with
 * commandNamed and passes it to the argument parsing, so the name it asks for must match the
 * table.
 */
#include "commands/commands.h"

#include "cli_context.h"
#include "event_output.h"

namespace qorvin::cli {

// The table is built on the first call and shared by later ones; C++ makes the initialisation of
// such a local static thread-safe. Because the vector is const and lives until the program ends,
// references to its entries can be kept.
const std::vector<Command> &commands() {
    // The completion command reads the usage texts word by word, so their form matters. A new line
    // repeats "qorvin" and the command's name, and a lower-case third word is taken as an action:
    // "qorvin device reset|sync-clock" offers reset and sync-clock. Placeholders such as NAME must
    // stay in capitals, or they would be offered as actions. EXPORT_DIR, FILE and DIR in a usage
    // line switch on the completion of paths.
    static const std::vector<Command> all{
        {QStringLiteral("analyze"), QStringLiteral("qorvin analyze EXPORT_DIR"),
         QStringLiteral("Run the analysis program over an export again (what \"Retry\" does)."),
         analyzeCommand},
        {QStringLiteral("cards"),
         QStringLiteral("qorvin cards [--json]\n"
                        "  qorvin cards copy VOLUME_UUID [--import NAME]"),
         QStringLiteral("List the inserted SD cards, or move one card's recordings into a new "
                        "staging directory (and on into the export data/<today>/NAME, analysed)."),
         cardsCommand},
        {QStringLiteral("completion"), QStringLiteral("qorvin completion bash|zsh|fish"),
         QStringLiteral("Print the completion script for a shell (commands, actions, options, "
                        "exports and files)."),
         completionCommand},
        {QStringLiteral("device"),
         QStringLiteral("qorvin device [--all] [--json] [--transport mcumgr|native]\n"
                        "  qorvin device register [--all [--report FILE]]\n"
                        "  qorvin device reset|sync-clock [--all [--report FILE]] "
                        "[--transport mcumgr|native]"),
         QStringLiteral("Look for the recorder once and print what it reports: CPU id, supply "
                        "voltage and battery, firmware versions, and when signed in whether the "
                        "server knows it; or register it on the server for your organisation, "
                        "restart it, or set its clock to now. --all does it for every attached "
                        "recorder side by side and --report saves what was done to each as CSV. "
                        "--transport chooses the mcumgr tool "
                        "or the built-in client (default: the tool if it can run, else the "
                        "built-in client)."),
         deviceCommand},
        {QStringLiteral("doctor"), QStringLiteral("qorvin doctor [--json]"),
         QStringLiteral("Check this computer's setup: the organisation's configuration, its "
                        "servers, the redirect port, the secret service, the recorder's port, the "
                        "analysis program, rsync and free space; one line per check (ok, warn "
                        "or fail) with how to fix it. Exits 1 when a check failed."),
         doctorCommand},
        {QStringLiteral("download"), QStringLiteral("qorvin download EXPORT_DIR"),
         QStringLiteral("Copy an export into output_<name> in the downloads folder."),
         downloadCommand},
        {QStringLiteral("exports"),
         QStringLiteral("qorvin exports [--json]\n"
                        "  qorvin exports remove EXPORT_DIR"),
         QStringLiteral("List the exports in the store, newest date first, with their status, or "
                        "delete one export with all its content."),
         exportsCommand},
        {QStringLiteral("fhir"),
         QStringLiteral("qorvin fhir devices [--identifier CPUID] [--json]"),
         QStringLiteral("List the devices on the FHIR server (tab-separated: id, identifiers, "
                        "owner)."),
         fhirCommand},
        {QStringLiteral("firmware"),
         QStringLiteral("qorvin firmware update FILE [--all [--report FILE] [--json]] "
                        "[--transport mcumgr|native]\n"
                        "  qorvin firmware rollback [--transport mcumgr|native]"),
         QStringLiteral("Put a .bin firmware image on the recorder, or go back to the image it "
                        "keeps in its second slot, printing each state as it comes. --all updates "
                        "every attached recorder side by side."),
         firmwareCommand},
        {QStringLiteral("header"), QStringLiteral("qorvin header FILE [--json]"),
         QStringLiteral("Print the header fields of a .lmr recording and the recorder's CPU id."),
         headerCommand},
        {QStringLiteral("import"),
         QStringLiteral("qorvin import NAME (--dir DIR | --zip FILE | FILE...) [--no-analysis]"),
         QStringLiteral("Gather recordings into the export data/<today>/NAME, then analyse it."),
         importCommand},
        {QStringLiteral("login"), QStringLiteral("qorvin login"),
         QStringLiteral(
             "Sign in: prints the sign-in address and waits for the identity "
             "provider's redirect on AZURE_REDIRECT_URI; keeps the tokens like the app."),
         loginCommand},
        {QStringLiteral("logout"), QStringLiteral("qorvin logout"),
         QStringLiteral("Sign out and forget the stored tokens."), logoutCommand},
        {QStringLiteral("paths"), QStringLiteral("qorvin paths [--json]"),
         QStringLiteral("Print where the application keeps and finds things."), pathsCommand},
        {QStringLiteral("show"), QStringLiteral("qorvin show EXPORT_DIR [--json]"),
         QStringLiteral("Describe an export: its recorders, recordings and the gaps between "
                        "them, where they came from, the analysis outputs and the last "
                        "verification."),
         showCommand},
        {QStringLiteral("staging"), QStringLiteral("qorvin staging [--json]"),
         QStringLiteral("List the card copies whose recordings were never gathered into an "
                        "export, oldest first."),
         stagingCommand},
        {QStringLiteral("settings"),
         QStringLiteral(
             "qorvin settings [--json]\n"
             "  qorvin settings set language|analysis-binary|downloads|recorder-transport VALUE\n"
             "  qorvin settings unset analysis-binary"),
         QStringLiteral("Print the settings, change one, or return to the default analysis tool."),
         settingsCommand},
        {QStringLiteral("verify"), QStringLiteral("qorvin verify EXPORT_DIR [--json]"),
         QStringLiteral("Check an export's recordings against its manifest: ok, changed, missing "
                        "or extra, each by name."),
         verifyCommand},
        {QStringLiteral("whoami"), QStringLiteral("qorvin whoami [--json]"),
         QStringLiteral("Print the signed-in user's FHIR reference and practitioner roles."),
         whoamiCommand},
    };
    // Returned by reference, so the entries that commandNamed hands out belong to this one table
    // and not to a copy.
    return all;
}

// Takes out each occurrence, so a flag given twice leaves nothing behind for a later parser. Whole
// arguments are compared: for the flag --json, an argument --json=1 stays in the list and does not
// count.
bool takeFlag(QStringList &arguments, const QString &flag) {
    return arguments.removeAll(flag) > 0;
}

// Reports the problem in the form the events have: one failure carrying the usage as a field in
// JSON mode, two plain lines otherwise. Both ways give back kUsageError and neither ends the
// program, so the caller has to return the value itself.
int usageError(const Command &command, const QString &problem) {
    // In JSON mode the usage travels inside the failure, because loose text lines would break up a
    // stream of one object per line.
    if (events().mode() == EventRenderer::Mode::json)
        return failWith(problem, kUsageError, {{QStringLiteral("usage"), command.usage}});
    // The problem is escaped because it can quote what the user typed; the usage is the table's
    // own text and keeps its line breaks. Qt::endl also flushes, so both lines are out before the
    // command returns.
    err() << "qorvin: " << escapeMessage(problem) << Qt::endl
          << "usage: " << command.usage << Qt::endl;
    return kUsageError;
}

// Compares the whole name, with case, from the top of the table. The result is a reference into
// the table and needs no null check.
const Command &commandNamed(const QString &name) {
    for (const Command &command : commands()) {
        if (command.name == name)
            return command;
    }
    // A reference cannot be empty, so an unknown name falls back to the first entry, analyze. A
    // command that misspelt its own name would therefore show the usage of analyze. A name typed
    // by a user has to be checked before it is passed in.
    return commands().front();
}

} // namespace qorvin::cli
