/*
 * Puts two kinds of record into one table: chart columns fill the first eight fields, runs the
 * first two and the last four. Rows are not gathered first: append_row sends each straight to the
 * stream, and append_field decides on quoting. Charts come before runs, under a single header row.
 */
#include "CsvReport.h"

#include "DateText.h"
#include "EntryKind.h"
#include "LogHistory.h"
#include "LogRuns.h"
#include "ReportStream.h"
#include "RunFactsText.h"
#include "RunList.h"

namespace {

// A field as CsvField gives it, written without a copy where it needs no
// quotes, as nearly all do.
void append_field(ReportStream& out, std::string_view field)
{
	// One special character anywhere sends the whole field to CsvField, so nothing may be written
	// before the scan ends.
	for (const char c : field) {
		if (c == ',' || c == '"' || c == '\r' || c == '\n') {
			out << CsvField(std::string(field));
			return;
		}
	}
	out << field;
}

// The fields, then those of more (the facts' columns, where there are any).
void append_row(ReportStream& out, std::initializer_list<std::string_view> fields,
	const std::vector<std::string>& more = {})
{
	bool first = true;
	for (const std::string_view field : fields) {
		if (!first)
			out << ",";
		append_field(out, field);
		first = false;
	}
	for (const std::string& field : more) {
		out << ",";
		append_field(out, field);
	}
	out << "\n";
}

} // namespace

void CsvReport(const std::vector<WindowReading>& windows, const RunList* list, ReportStream& out)
{
	const LogHistory* runs = list != nullptr ? &list->log : nullptr;
	const bool facts = CsvHasFacts(runs);
	// One empty string per facts column, so that chart rows are as wide as run rows; with no facts
	// it is empty and each row keeps its twelve fields.
	const std::vector<std::string> noFacts(facts ? CsvFactsColumns().size() : 0);
	append_row(out,
		{"chart", "column", "caption", "date", "value", "divisor", "quantity", "label", "start",
			"end", "duration_seconds", "end_kind"},
		facts ? CsvFactsColumns() : noFacts);
	for (const WindowReading& window : windows) {
		if (!IsChart(window.role))
			continue;
		for (size_t i = 0; i < window.columns.size(); i++) {
			const ColumnReading& column = window.columns[i];
			append_row(out,
				{window.title, std::to_string(i), column.caption, IsoDateOfDay(column.day),
					std::to_string(column.value), std::to_string(column.divisor),
					std::to_string(column.quantity), column.label, "", "", "", ""},
				noFacts);
		}
	}
	for (const int32 i : list != nullptr ? list->entries : ListedEntries()) {
		if (out.Failed())
			break;
		const LogRun run = RunOf(*runs, i);
		// While running, run.end holds the present, which would read as a real end.
		const std::string end = run.endKind == kRunning ? std::string() : IsoLocalTime(run.end);
		append_row(out,
			{"runs", std::to_string(i), "", "", "", "", "", "", IsoLocalTime(run.start), end,
				std::to_string(run.duration), EntryKindName(KindOf(*runs, i))},
			facts ? CsvRunFacts(*runs, i, run) : noFacts);
	}
}

std::string CsvField(const std::string& field)
{
	if (field.find_first_of(",\"\r\n") == std::string::npos)
		return field;
	// The field a"b,c becomes "a""b,c".
	std::string quoted = "\"";
	for (char c : field) {
		if (c == '"')
			quoted += '"';
		quoted += c;
	}
	return quoted + "\"";
}
