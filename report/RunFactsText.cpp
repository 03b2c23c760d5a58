#include "RunFactsText.h"

#include <nlohmann/json.hpp>

#include "EntryFacts.h"
#include "EntryKind.h"
#include "FigureText.h"
#include "LogHistory.h"
#include "LogRuns.h"
#include "SummaryLines.h"
#include "TextReport.h"
#include "UptimeSummary.h"

int64 RunAsleepSeconds(const LogHistory& log, int32 n, const LogRun& run)
{
	return log.Facts().AsleepWithin(n, run.start, run.end);
}

namespace {

// One fact of a run, as the list, CSV and JSON show it: a length of time
// (seconds) or a text of the boot's facts (text).
struct RunFact {
	// Its CSV column and JSON member.
	const char* name;
	// Its words in a --list line: " - asleep 1:00:00".
	const char* words;
	int64 (*seconds)(const LogHistory& log, int32 n, const LogRun& run);
	const std::string BootFacts::*text;
};

// The facts in the order every format writes them. A new fact is a row.
const RunFact kRunFacts[] = {
	{"asleep_seconds", "asleep", RunAsleepSeconds, nullptr},
	{"kernel", "kernel", nullptr, &BootFacts::kernel},
	{"boot_id", "boot id", nullptr, &BootFacts::bootId},
};

// A text fact of entry n; empty when its boot has none.
const std::string& text_of(const RunFact& fact, const BootFacts* facts)
{
	static const std::string kNone;
	return facts != nullptr ? facts->*fact.text : kNone;
}

} // namespace

std::string ListLineFacts(const LogHistory& log, int32 n)
{
	std::string text;
	const BootFacts* facts = log.Facts().Of(n);
	if (facts == nullptr)
		return text;
	const LogRun run = RunOf(log, n);
	for (const RunFact& fact : kRunFacts) {
		if (fact.seconds != nullptr)
			text += std::string(" - ") + fact.words + " " + DurationText(fact.seconds(log, n, run));
		else if (!text_of(fact, facts).empty())
			text += std::string(" - ") + fact.words + " " + PrintableText(text_of(fact, facts));
	}
	return text;
}

std::string JsonRunFacts(const LogHistory& log, int32 n, const LogRun& run)
{
	if (!log.Facts().Any())
		return {};
	const BootFacts* facts = log.Facts().Of(n);
	std::string members;
	for (const RunFact& fact : kRunFacts) {
		members += std::string(", \"") + fact.name + "\": ";
		if (fact.seconds != nullptr)
			members += std::to_string(fact.seconds(log, n, run));
		else if (text_of(fact, facts).empty())
			members += "null";
		else
			members += nlohmann::json(text_of(fact, facts))
						   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
	}
	return members;
}

bool CsvHasFacts(const LogHistory* runs)
{
	return runs != nullptr && runs->Facts().Any();
}

std::vector<std::string> CsvFactsColumns()
{
	std::vector<std::string> columns;
	for (const RunFact& fact : kRunFacts)
		columns.push_back(fact.name);
	return columns;
}

std::vector<std::string> CsvRunFacts(const LogHistory& log, int32 n, const LogRun& run)
{
	const BootFacts* facts = log.Facts().Of(n);
	std::vector<std::string> fields;
	for (const RunFact& fact : kRunFacts) {
		fields.push_back(fact.seconds != nullptr ? std::to_string(fact.seconds(log, n, run))
												 : text_of(fact, facts));
	}
	return fields;
}

void AppendFactsFigures(const UptimeSummary& summary, std::vector<SummaryFigure>* figures)
{
	if (summary.hasFacts) {
		figures->push_back({"asleep",
			DurationText(summary.asleepSeconds) + " (" + PercentText(summary.asleepPercent) + ")"});
		figures->push_back({"awake",
			DurationText(summary.awakeSeconds) + " (" + PercentText(summary.awakePercent)
				+ "), average run " + DurationText(summary.averageAwakeRunSeconds)});
	}
	if (summary.futureBoots > 0)
		figures->push_back({"future",
			std::to_string(summary.futureBoots) + (summary.futureBoots == 1 ? " boot" : " boots")
				+ " stamped after the present (a clock set wrong)"});
}
