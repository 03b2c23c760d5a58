#include "InitSystem.h"

#include <unistd.h>

bool SystemdRuns()
{
	return access("/run/systemd/system", F_OK) == 0;
}

std::string StopRecorderCommand(bool systemd)
{
	return systemd ? "systemctl stop uptraqd" : "kill -TERM $(pidof uptraqd)";
}

std::string RecorderLogPlace(bool systemd)
{
	return systemd ? "the service's log: journalctl -u uptraqd"
				   : "its standard error, which scripts/run.sh keeps in /var/log/uptraqd.err";
}
