// What the init system that runs this machine means for the recorder: how
// to stop it so that it writes its shutdown record, and where it says what
// went wrong. systemd runs when /run/systemd/system exists (as sd_booted(3)
// tells); anything else (containers, WSL, other init systems) starts
// uptraqd some other way, scripts/run.sh among them.
#pragma once

#include <string>
#include <sys/types.h>

bool SystemdRuns();

// "systemctl stop uptraqd", or the signal to send without systemd: to the
// process recorder, or to every uptraqd when it is not known (0).
std::string StopRecorderCommand(bool systemd, pid_t recorder = 0);
// "the service's log (journalctl -u uptraqd)", or its error file without
// systemd.
std::string RecorderLogPlace(bool systemd);
