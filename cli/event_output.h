#pragma once

#include "console/event_renderer.h"

namespace qorvin::cli {

// Chooses the face of the running command's events: JSON with --json, in place when standard
// output is a terminal, plain lines otherwise. Call once, after parsing the arguments.
void useEventOutput(bool json);
// The running command's renderer (plain lines until useEventOutput chose another face).
EventRenderer &events();
// Emits `event` through the running command's renderer.
void emitEvent(const CommandEvent &event);
// Ends a command with an error event; gives `code` back for co_return.
int failWith(const QString &message, int code, const QJsonObject &fields = {},
             const QStringList &lines = {});
// Erases the progress lines at once, for a stop signal.
void stopEventOutput();

} // namespace qorvin::cli
