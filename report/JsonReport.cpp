#include "JsonReport.h"

#include <nlohmann/json.hpp>

#include "EntryKind.h"
#include "LogHistory.h"
#include "LogRuns.h"
#include "ReportStream.h"
#include "RunFactsText.h"
#include "RunList.h"
#include "TimeText.h"
#include "TextReport.h"

namespace {

using Json = nlohmann::ordered_json;

Json time_or_null(bool exists, int64 when)
{
	return exists ? Json(IsoLocalTime(when)) : Json(nullptr);
}

Json summary_object(const UptimeSummary& summary)
{
	return {
		{"first_record", time_or_null(summary.boots > 0 || summary.firstRecord != 0,
			summary.firstRecord)},
		{"span_start", IsoLocalTime(summary.spanStart)},
		{"span_end", IsoLocalTime(summary.spanEnd)},
		{"span_seconds", summary.spanSeconds},
		{"boots", summary.boots},
		{"shutdowns", summary.shutdowns},
		{"crashes", summary.crashes},
		{"last_crash", time_or_null(summary.crashes > 0, summary.lastCrash)},
		{"uptime_seconds", summary.uptimeSeconds},
		{"downtime_seconds", summary.downtimeSeconds},
		{"uptime_percent", summary.uptimePercent},
		{"downtime_percent", summary.downtimePercent},
		{"runs", summary.runs},
		{"average_run_seconds", summary.averageRunSeconds},
		{"longest_run_seconds", summary.longestRunSeconds},
		{"shortest_run_seconds", summary.shortestRunSeconds},
		{"downtimes", summary.downtimes},
		{"average_downtime_seconds", summary.averageDowntimeSeconds},
		{"longest_downtime_seconds", summary.longestDowntimeSeconds},
		{"shortest_downtime_seconds", summary.shortestDowntimeSeconds},
		{"running", summary.running},
		{"running_start", time_or_null(summary.running, summary.runningStart)},
		{"running_seconds", summary.runningSeconds},
	};
}

// The figures of sleep with facts, and the boots stamped after the present
// when there are any.
void append_facts_members(const UptimeSummary& summary, Json* object)
{
	if (summary.hasFacts) {
		(*object)["asleep_seconds"] = summary.asleepSeconds;
		(*object)["asleep_percent"] = summary.asleepPercent;
		(*object)["awake_seconds"] = summary.awakeSeconds;
		(*object)["awake_percent"] = summary.awakePercent;
		(*object)["average_awake_run_seconds"] = summary.averageAwakeRunSeconds;
	}
	if (summary.futureBoots > 0)
		(*object)["future_boots"] = summary.futureBoots;
}

Json chart_object(const WindowReading& chart)
{
	Json columns = Json::array();
	for (const ColumnReading& column : chart.columns) {
		Json object = {{"caption", column.caption}, {"value", column.value},
			{"divisor", column.divisor}, {"quantity", column.quantity}, {"label", column.label}};
		if (chart.role == WindowRole::Timeline)
			object["date"] = column.date;
		columns.push_back(std::move(object));
	}
	return {{"title", chart.title}, {"unit", chart.unit}, {"display", UnitText(chart)},
		{"columns", std::move(columns)}};
}

// The runs are written directly rather than built as one document: a log
// of a hundred thousand boots would otherwise spend most of its time in the
// allocations of the document. Their texts (times, kind names) need no
// escaping.
void append_runs(ReportStream& out, const RunList& list)
{
	out << "[";
	const LogHistory& runs = list.log;
	bool first = true;
	for (const int32 i : list.entries) {
		if (out.Failed())
			break;
		const LogRun run = RunOf(runs, i);
		out << (first ? "\n" : ",\n");
		first = false;
		out << "\t\t{\"start\": \"" << IsoLocalTime(run.start) << "\", \"end\": ";
		if (run.endKind == kRunning)
			out << "null";
		else
			out << "\"" << IsoLocalTime(run.end) << "\"";
		out << ", \"duration_seconds\": " << std::to_string(run.duration) << ", \"end_kind\": \""
			<< EntryKindName(KindOf(runs, i)) << "\"" << JsonRunFacts(runs, i, run) << "}";
	}
	out << (list.entries.empty() ? "]" : "\n\t]");
}

} // namespace

void JsonReport(const UptimeSummary& summary, const std::vector<WindowReading>& windows,
	const RunList* runs, ReportStream& out, const Json& sections)
{
	Json charts = Json::array();
	for (const WindowReading& window : windows) {
		if (IsChart(window.role))
			charts.push_back(chart_object(window));
	}
	Json summaryObject = summary_object(summary);
	append_facts_members(summary, &summaryObject);
	Json document = {{"summary", std::move(summaryObject)}, {"charts", std::move(charts)}};
	for (const auto& [name, section] : sections.items())
		document[name] = section;
	std::string text = document.dump(1, '\t', false, Json::error_handler_t::replace);
	if (runs == nullptr) {
		out << text << "\n";
		return;
	}
	// Into the document's closing brace: its last member gets a comma.
	text.pop_back();
	out << text << ",\n\t\"runs\": ";
	append_runs(out, *runs);
	out << "\n}\n";
}
