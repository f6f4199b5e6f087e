#include <csignal>

#include "platform/process.h"

void PrepareProcess() {
  std::signal(SIGPIPE, SIG_IGN);
}
