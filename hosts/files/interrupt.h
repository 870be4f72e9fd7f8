// The signals that end a capture early (SIGINT, SIGTERM, SIGHUP, SIGQUIT): caught and
// remembered, for every wait of the run to notice and end at once. The handler restarts no
// blocked call: a wait on a pipe or a process returns, and its caller checks interrupt_signal.
#pragma once

// Installs the handler, and ignores SIGPIPE and SIGXFSZ (a full pipe or file shows as a failed
// write, reported as such).
void interrupt_install();
// The signal that asked the run to end, or 0.
int interrupt_signal();
bool interrupt_pending();  // interrupt_signal() != 0
