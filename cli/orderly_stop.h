#pragma once

namespace qorvin::cli {

// Turns SIGINT, SIGTERM and SIGHUP into an orderly stop on the event loop: the progress lines
// are erased, running child programs are ended (their jobs mark the export interrupted) and the
// command then ends as its jobs do. A job that does not end within a grace period, or a second
// signal, ends the process at once; an interrupted job's marker then tells the history what
// happened.
void installOrderlyStop();
// The signal that asked for the stop, or 0 while none has.
int stopSignal();

} // namespace qorvin::cli
