/*
 * Ranks the runs that count by length and writes the ranking as text or JSON. TopRunsOf sorts all
 * of them first and cuts the list to the count asked for last, so the running run keeps its true
 * rank even when it is cut. The two writers take that result with the log it came from, which they
 * need for the kernels.
 */
#include "TopRuns.h"

#include <algorithm>

#include "DateText.h"
#include "FigureText.h"
#include "LogHistory.h"
#include "RunFactsText.h"
#include "TextTable.h"
#include "UptimeSummary.h"

namespace {

using Json = nlohmann::ordered_json;

std::string kernel_of(const LogHistory& log, int32 entry)
{
	const BootFacts* facts = log.Facts().Of(entry);
	return facts != nullptr ? facts->kernel : std::string();
}

std::vector<std::string> cells(const LogHistory& log, const RankedRun& ranked)
{
	const bool running = ranked.kind == EntryKind::Running;
	std::vector<std::string> line
		= {(running ? "-> " : "") + std::to_string(ranked.rank), LocalTimeText(ranked.run.start),
			DurationText(ranked.run.duration), EntryKindName(ranked.kind)};
	// The same condition adds the kernel column in TopRunsText; the two must agree, or a row has
	// more cells than the table has columns.
	if (log.Facts().Any()) {
		const std::string kernel = kernel_of(log, ranked.entry);
		line.push_back(kernel.empty() ? "unknown" : PrintableText(kernel));
	}
	return line;
}

} // namespace

TopRuns TopRunsOf(const LogHistory& log, int32 count)
{
	std::vector<RankedRun> all;
	const int32 entries = log.Entries();
	for (int32 n = 0; n < entries; n++) {
		const EntryKind kind = KindOf(log, n);
		if (Counts(kind))
			all.push_back({0, n, kind, RunOf(log, n)});
	}
	// Longer runs come first, and of equal ones the earlier start. The sort is stable, so runs
	// equal in both keep the log's order.
	std::stable_sort(all.begin(), all.end(), [](const RankedRun& a, const RankedRun& b) {
		if (a.run.duration != b.run.duration)
			return a.run.duration > b.run.duration;
		return a.run.start < b.run.start;
	});
	TopRuns top;
	top.ranked = static_cast<int32>(all.size());
	for (size_t i = 0; i < all.size(); i++) {
		all[i].rank = static_cast<int32>(i) + 1;
		if (all[i].kind == EntryKind::Running) {
			top.hasRunning = true;
			top.running = all[i];
			// A tie goes to the earlier start, so passing takes one second more than the
			// difference: with 172800 s above and 86400 s running, 86401 s are left.
			if (i > 0)
				top.secondsToNextPlace = all[i - 1].run.duration - all[i].run.duration + 1;
		}
	}
	// A negative count becomes 0 before the cast, which would otherwise make it a huge size and
	// keep every run.
	all.resize(std::min(all.size(), static_cast<size_t>(std::max(count, 0))));
	top.runs = std::move(all);
	return top;
}

std::string TopRunsText(const LogHistory& log, const TopRuns& top)
{
	std::vector<TextColumn> columns
		= {{"rank", false}, {"start", true}, {"length", false}, {"end", true}};
	if (log.Facts().Any())
		columns.push_back({"kernel", true});
	std::vector<std::vector<std::string>> rows;
	for (const RankedRun& ranked : top.runs)
		rows.push_back(cells(log, ranked));
	// A running run cut from the list gets a row of its own below it: at rank 5 of a top 2 it is
	// the third row. The title still says 2, as it counts top.runs.
	if (top.hasRunning && top.running.rank > static_cast<int32>(top.runs.size()))
		rows.push_back(cells(log, top.running));
	const std::string title
		= "top " + std::to_string(top.runs.size()) + (top.runs.size() == 1 ? " run" : " runs");
	std::string text = TextTable(title.c_str(), columns, rows);
	if (top.hasRunning) {
		text += "  running run: rank " + std::to_string(top.running.rank) + " of "
			+ std::to_string(top.ranked);
		if (top.running.rank == 1)
			text += ", the longest\n";
		else
			text += ", " + DurationText(top.secondsToNextPlace) + " to pass rank "
				+ std::to_string(top.running.rank - 1) + "\n";
	}
	return text;
}

Json TopRunsJson(const LogHistory& log, const TopRuns& top)
{
	Json runs = Json::array();
	for (const RankedRun& ranked : top.runs) {
		const std::string kernel = kernel_of(log, ranked.entry);
		// A running run has not ended, so its end is null; its duration is still given.
		const bool running = ranked.kind == EntryKind::Running;
		runs.push_back({
			{"rank", ranked.rank},
			{"start", IsoLocalTime(ranked.run.start)},
			{"end", running ? Json(nullptr) : Json(IsoLocalTime(ranked.run.end))},
			{"duration_seconds", ranked.run.duration},
			{"end_kind", EntryKindName(ranked.kind)},
			{"kernel", kernel.empty() ? Json(nullptr) : Json(kernel)},
			{"running", running},
		});
	}
	Json running = nullptr;
	// The seconds stay 0 at rank 1, where there is no run above to pass.
	if (top.hasRunning)
		running = {{"rank", top.running.rank}, {"seconds_to_next_place", top.secondsToNextPlace}};
	return {{"runs", std::move(runs)}, {"ranked", top.ranked}, {"running", std::move(running)}};
}
