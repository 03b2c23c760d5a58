/*
 * Tests for systemd's runtime directory and picks texts by the caller's flag; no command is run
 * here.
 */
#include "InitSystem.h"

#include <unistd.h>

bool SystemdRuns()
{
	return access("/run/systemd/system", F_OK) == 0;
}

std::string StopRecorderCommand(bool systemd, pid_t recorder)
{
	if (systemd)
		return "systemctl stop uptraqd";
	// The pidof substitution is left for a shell to expand.
	return "kill -TERM " + (recorder > 0 ? std::to_string(recorder) : "$(pidof uptraqd)");
}

std::string RecorderLogPlace(bool systemd)
{
	return systemd ? "the service's log: journalctl -u uptraqd"
				   : "its standard error, which scripts/run.sh keeps in /var/log/uptraqd.err";
}
