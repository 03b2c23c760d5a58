// The report's present. A report up to an earlier time is made as the log
// reader and the charts would have made it then: they read the present with
// time(), which this program answers with the end of the range.
#pragma once

#include <ctime>

// From now on time() answers present.
void SetReportPresent(time_t present);
