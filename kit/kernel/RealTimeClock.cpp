#include "OS.h"

#include <ctime>

// Goes through time() so that one clock serves both this call and the
// program's time(NULL); a test binary that supplies time() fixes both.
uint32 real_time_clock()
{
	return static_cast<uint32>(time(nullptr));
}
