#include "RunFactsText.h"

#include <nlohmann/json.hpp>

#include "EntryFacts.h"
#include "EntryKind.h"
#include "LogHistory.h"
#include "LogRuns.h"
#include "SummaryLines.h"
#include "TextReport.h"
#include "UptimeSummary.h"

int64 RunAsleepSeconds(const LogHistory& log, int32 n, const LogRun& run)
{
	return log.Facts().AsleepWithin(n, run.start, run.end);
}

std::string ListLineFacts(const LogHistory& log, int32 n)
{
	std::string text;
	const BootFacts* facts = log.Facts().Of(n);
	if (facts == nullptr)
		return text;
	const int64 asleep = RunAsleepSeconds(log, n, RunOf(log, n));
	text += " - asleep " + DurationText(asleep);
	if (!facts->kernel.empty())
		text += " - kernel " + PrintableText(facts->kernel);
	if (!facts->bootId.empty())
		text += " - boot id " + PrintableText(facts->bootId);
	return text;
}

std::string JsonRunFacts(const LogHistory& log, int32 n, const LogRun& run)
{
	if (!log.Facts().Any())
		return {};
	const BootFacts* facts = log.Facts().Of(n);
	auto text_or_null = [facts](const std::string BootFacts::*field) {
		if (facts == nullptr || (facts->*field).empty())
			return std::string("null");
		return nlohmann::json(facts->*field).dump(-1, ' ', false,
			nlohmann::json::error_handler_t::replace);
	};
	return ", \"asleep_seconds\": " + std::to_string(RunAsleepSeconds(log, n, run))
		+ ", \"kernel\": " + text_or_null(&BootFacts::kernel)
		+ ", \"boot_id\": " + text_or_null(&BootFacts::bootId);
}

bool CsvHasFacts(const LogHistory* runs)
{
	return runs != nullptr && runs->Facts().Any();
}

std::vector<std::string> CsvFactsColumns()
{
	return {"asleep_seconds", "kernel", "boot_id"};
}

std::vector<std::string> CsvRunFacts(const LogHistory& log, int32 n, const LogRun& run)
{
	const BootFacts* facts = log.Facts().Of(n);
	return {std::to_string(RunAsleepSeconds(log, n, run)), facts ? facts->kernel : "",
		facts ? facts->bootId : ""};
}

void AppendFactsFigures(const UptimeSummary& summary, std::vector<SummaryFigure>* figures)
{
	if (summary.hasFacts) {
		figures->push_back({"asleep", DurationText(summary.asleepSeconds) + " ("
			+ PercentText(summary.asleepPercent) + ")"});
		figures->push_back({"awake", DurationText(summary.awakeSeconds) + " ("
			+ PercentText(summary.awakePercent) + "), average run "
			+ DurationText(summary.averageAwakeRunSeconds)});
	}
	if (summary.futureBoots > 0)
		figures->push_back({"future", std::to_string(summary.futureBoots)
			+ (summary.futureBoots == 1 ? " boot" : " boots")
			+ " stamped after the present (a clock set wrong)"});
}
