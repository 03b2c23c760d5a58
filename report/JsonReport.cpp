#include "JsonReport.h"

#include <nlohmann/json.hpp>

#include "DateText.h"
#include "EntryKind.h"
#include "LogHistory.h"
#include "LogRuns.h"
#include "ReportStream.h"
#include "RunFactsText.h"
#include "RunList.h"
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
		{"first_record",
			time_or_null(summary.boots > 0 || summary.firstRecord != 0, summary.firstRecord)},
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
	// Without facts these members are absent, not null or 0, so a reader can tell unknown sleep
	// from none.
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

// A JSON string as the document's dump writes it: plain printable ASCII as
// it stands, anything else through the JSON library.
void append_string(ReportStream& out, const std::string& text)
{
	for (const char c : text) {
		if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
			out << Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
			return;
		}
	}
	out << "\"" << text << "\"";
}

// The charts are written directly too, as the document's dump would lay them
// out: their columns (a day timeline has one a day) would otherwise cost the
// report most of its time and memory in the document's allocations.
void append_charts(ReportStream& out, const std::vector<WindowReading>& windows)
{
	const char* next = "[\n";
	for (const WindowReading& chart : windows) {
		if (!IsChart(chart.role))
			continue;
		out << next << "\t\t{\n\t\t\t\"title\": ";
		next = ",\n";
		append_string(out, chart.title);
		out << ",\n\t\t\t\"unit\": ";
		append_string(out, UnitName(chart.unit));
		out << ",\n\t\t\t\"display\": ";
		append_string(out, UnitText(chart));
		out << ",\n\t\t\t\"columns\": ";
		const char* nextColumn = "[\n";
		for (const ColumnReading& column : chart.columns) {
			out << nextColumn << "\t\t\t\t{\n\t\t\t\t\t\"caption\": ";
			nextColumn = ",\n";
			append_string(out, column.caption);
			out << ",\n\t\t\t\t\t\"value\": " << std::to_string(column.value)
				<< ",\n\t\t\t\t\t\"divisor\": " << std::to_string(column.divisor)
				<< ",\n\t\t\t\t\t\"quantity\": " << std::to_string(column.quantity)
				<< ",\n\t\t\t\t\t\"label\": ";
			append_string(out, column.label);
			if (chart.role == WindowRole::Timeline) {
				out << ",\n\t\t\t\t\t\"date\": ";
				append_string(out, IsoDateOfDay(column.day));
			}
			if (column.boots > 0) {
				out << ",\n\t\t\t\t\t\"boots\": " << std::to_string(column.boots)
					<< ",\n\t\t\t\t\t\"first_boot\": ";
				append_string(out, IsoLocalTime(column.firstBoot));
				out << ",\n\t\t\t\t\t\"last_boot\": ";
				append_string(out, IsoLocalTime(column.lastBoot));
			}
			out << "\n\t\t\t\t}";
		}
		out << (chart.columns.empty() ? "[]" : "\n\t\t\t]") << "\n\t\t}";
	}
	out << (next[0] == '[' ? "[]" : "\n\t]");
}

// One member of the document, laid out at its depth: "\t\"name\": value".
std::string member_text(const char* name, Json value)
{
	const std::string text
		= Json{{name, std::move(value)}}.dump(1, '\t', false, Json::error_handler_t::replace);
	// Inside the braces and the newlines next to them.
	return text.substr(2, text.size() - 4);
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
	Json summaryObject = summary_object(summary);
	append_facts_members(summary, &summaryObject);
	out << "{\n" << member_text("summary", std::move(summaryObject)) << ",\n\t\"charts\": ";
	append_charts(out, windows);
	for (const auto& [name, section] : sections.items())
		out << ",\n" << member_text(name.c_str(), section);
	if (runs != nullptr) {
		out << ",\n\t\"runs\": ";
		append_runs(out, *runs);
	}
	out << "\n}\n";
}
