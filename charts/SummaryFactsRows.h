// The summary window's rows of sleep, with the boot facts beside the log,
// and of boots stamped after the present, when there are any: after the
// others, so that a log without them shows the rows it always showed.
#pragma once

#include <vector>

struct SummaryRow;
struct UptimeSummary;

void AppendFactsRows(const UptimeSummary& summary, std::vector<SummaryRow>* rows);
