/*
 * Appends up to two groups of rows to those the caller already has; each group has its own
 * condition, so either, both or neither may appear.
 */
#include "SummaryFactsRows.h"

#include <string>

#include "FigureText.h"
#include "SummaryLines.h"
#include "UptimeSummary.h"

void AppendFactsRows(const UptimeSummary& s, std::vector<SummaryRow>* rows)
{
	if (s.hasFacts) {
		rows->push_back({"time asleep", DurationText(s.asleepSeconds)});
		rows->push_back({"asleep share", PercentText(s.asleepPercent)});
		rows->push_back({"awake share", PercentText(s.awakePercent)});
		rows->push_back({"awake per run", DurationText(s.averageAwakeRunSeconds)});
	}
	if (s.futureBoots > 0)
		rows->push_back({"future boots", std::to_string(s.futureBoots)});
}
