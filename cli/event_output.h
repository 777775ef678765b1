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

// Whether the running command prints JSON (--json).
bool jsonOutput();
// A short command's failure: "qorvin: <message>" on stderr, or with --json the error event.
int commandFailed(const QString &message, int code, const QJsonObject &fields = {});
// A short command's success: `text` as it is on stdout, or with --json the result event
// carrying `fields`.
int commandSucceeded(const QString &text, const QJsonObject &fields = {});
// Prints a listing's JSON document (a listing keeps its own shape, no result event).
void printJsonDocument(const QByteArray &json);
// With --json, makes sure the command's output ends with its result or error event (or was a
// listing): a path that printed only text to stderr still ends with the error event, whose
// message is what the exit status means. Gives `status` back.
int endJsonOutput(int status);

} // namespace qorvin::cli
