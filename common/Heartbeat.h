// The recording service's heartbeat: while the machine runs, it sets the
// log's modification time to the present this often, so that after a crash
// the log tells when the machine last ran.
#pragma once

#include <SupportDefs.h>

constexpr int64 kHeartbeatSeconds = 60;
