// The signals that ask a program to end: SIGTERM, SIGINT and SIGHUP. The
// application blocks them in every thread from its construction on and
// reads them in its loop. Not part of the application API.
#pragma once

#include <csignal>

namespace kit {

sigset_t termination_signals();

} // namespace kit
