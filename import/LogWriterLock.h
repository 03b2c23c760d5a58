// The log's writer lock: whoever changes the log holds an exclusive flock on
// an open descriptor of it, so that one log never has two writers.
#pragma once

#include "SupportDefs.h"

// Takes the lock on fd without waiting. Answers B_OK, B_ALREADY_RUNNING when
// another process holds it, or the status of another failure.
status_t LockLogWriter(int fd);
