#include "event_output.h"

#include "cli_context.h"

#include <memory>
#include <sys/ioctl.h>
#include <unistd.h>

namespace qorvin::cli {

namespace {

std::unique_ptr<EventRenderer> &current() {
    static std::unique_ptr<EventRenderer> renderer;
    return renderer;
}

int terminalWidth() {
    winsize size{};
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
    if (!current())
        current() = std::make_unique<EventRenderer>(out(), err(), EventRenderer::Options{});
    return *current();
}

void emitEvent(const CommandEvent &event) {
    events().render(event);
}

int failWith(const QString &message, int code, const QJsonObject &fields,
             const QStringList &lines) {
    emitEvent(CommandEvent::error(message, code, fields, lines));
    return code;
}

void stopEventOutput() {
    if (current())
        current()->stop();
}

} // namespace qorvin::cli
