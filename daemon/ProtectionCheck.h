// uptraqd --check: whether the state file keeps the running entry's start,
// that is whether a restart of the daemon within this boot, after the clock
// was set, continues the entry instead of recording a false crash.
#pragma once

// Prints the answer on standard output; answers 0 when protected, 1 when
// not (or when nothing records into the log now).
int CheckProtection();
