/*
 * Builds the signal set shared by blocking and reading code.
 */
#include "TerminationSignals.h"

namespace kit {

sigset_t termination_signals()
{
	sigset_t set;
	sigemptyset(&set);
	sigaddset(&set, SIGTERM);
	sigaddset(&set, SIGINT);
	sigaddset(&set, SIGHUP);
	return set;
}

} // namespace kit
