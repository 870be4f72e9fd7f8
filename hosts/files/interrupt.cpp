/*
 * Records the latest caught signal in one flag for waiting code to poll; nothing here clears it
 * again.
 */
#include "hosts/files/interrupt.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t caught = 0;

void on_signal(int signal) { caught = signal; }

}  // namespace

void interrupt_install() {
  struct sigaction action = {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
  // Unlike a handler, an ignored disposition survives exec, so started programs inherit it unless
  // it is reset.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

int interrupt_signal() { return caught; }

bool interrupt_pending() { return caught != 0; }
