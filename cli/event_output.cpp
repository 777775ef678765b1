/*
 * Sends a command's outcome through one process-wide renderer and remembers whether the output has
 * ended. useEventOutput installs the renderer, emitEvent feeds it, and the helpers for short
 * commands choose between an event and plain text by its mode. Whatever prints a final event, text
 * or listing sets the flag, which endJsonOutput reads so that it adds a closing event only where
 * none was printed.
 */
#include "event_output.h"

#include "cli_context.h"
#include "utils/terminal_text.h"

#include <QJsonDocument>

#include <cstdio>
#include <memory>
#include <sys/ioctl.h>
#include <unistd.h>

namespace qorvin::cli {

namespace {

std::unique_ptr<EventRenderer> &current() {
    static std::unique_ptr<EventRenderer> renderer;
    return renderer;
}

// Set once the command printed its last event or a listing of its own.
bool &outputEnded() {
    static bool ended = false;
    return ended;
}

int terminalWidth() {
    winsize size{};
    // A terminal may report 0 columns; that and a failed call both fall back to 80.
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

} // namespace

void useEventOutput(bool json) {
    EventRenderer::Options options;
    options.mode = EventRenderer::modeFor(json, ::isatty(STDOUT_FILENO) == 1);
    if (options.mode == EventRenderer::Mode::terminal)
        options.width = terminalWidth();
    current() = std::make_unique<EventRenderer>(out(), err(), options);
}

EventRenderer &events() {
    // Lets events be emitted, or jsonOutput asked, before a face was chosen.
    if (!current())
        current() = std::make_unique<EventRenderer>(out(), err(), EventRenderer::Options{});
    return *current();
}

void emitEvent(const CommandEvent &event) {
    events().render(event);
    if (event.kind == CommandEvent::Kind::result || event.kind == CommandEvent::Kind::error)
        outputEnded() = true;
}

int failWith(const QString &message, int code, const QJsonObject &fields,
             const QStringList &lines) {
    emitEvent(CommandEvent::error(message, code, fields, lines));
    return code;
}

void stopEventOutput() {
    // Asks current() and not events(), which would create a renderer only to stop it.
    if (current())
        current()->stop();
}

bool jsonOutput() {
    return events().mode() == EventRenderer::Mode::json;
}

int commandFailed(const QString &message, int code, const QJsonObject &fields) {
    if (jsonOutput())
        return failWith(message, code, fields);
    err() << "qorvin: " << escapeMessage(message) << Qt::endl;
    outputEnded() = true;
    return code;
}

int commandSucceeded(const QString &text, const QJsonObject &fields) {
    if (jsonOutput()) {
        emitEvent(CommandEvent::result({}, fields));
    } else {
        out() << text;
        out().flush();
        outputEnded() = true;
    }
    return kSuccess;
}

void printJsonDocument(const QByteArray &json) {
    // fwrite bypasses the text stream's buffer, so text still waiting there has to go out first to
    // keep its place.
    out().flush();
    std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
    if (!json.endsWith('\n'))
        std::fputc('\n', stdout);
    std::fflush(stdout);
    outputEnded() = true;
}

int endJsonOutput(int status) {
    if (!jsonOutput() || outputEnded())
        return status;
    if (status == kSuccess) {
        emitEvent(CommandEvent::result({}, {}));
        return status;
    }
    QString meaning = QStringLiteral("the command failed");
    // A status that the table lacks keeps the general wording above.
    for (const ExitCodeMeaning &exit : exitCodeTable()) {
        if (exit.code == status)
            meaning = exit.meaning;
    }
    meaning[0] = meaning[0].toUpper();
    return failWith(meaning + QStringLiteral(" (standard error says more)."), status);
}

} // namespace qorvin::cli
