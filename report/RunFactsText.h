// What the report shows of an entry beyond its start and end: that the
// repair of a misaligned log touched it ("damaged"), and the boot facts of
// the sidecar (its time asleep, kernel release and boot id). One table of
// the facts (RunFactsText.cpp) makes the list's, the CSV's and the JSON's.
// Without facts of any boot the formats stay as they are without a
// sidecar.
#pragma once

#include <SupportDefs.h>
#include <string>
#include <vector>

// PrintableText, for the texts of the facts.
#include "LogLines.h"

class LogHistory;
struct LogRun;
struct UptimeSummary;

// What a --list line gets after its own text and end kind: with facts
// " - asleep 1:00:00 - kernel 6.1.0-18-amd64 - boot id 1f0e..." (those the
// sidecar knows of the entry).
std::string ListLineFacts(const LogHistory& log, int32 n);

// The seconds run asleep within the run (its part in the history).
int64 RunAsleepSeconds(const LogHistory& log, int32 n, const LogRun& run);

// The JSON members of entry n's facts, each after a ", ":
//   , "asleep_seconds": 3600, "kernel": "6.1.0", "boot_id": null
// nothing without facts of any boot.
std::string JsonRunFacts(const LogHistory& log, int32 n, const LogRun& run);

// The CSV's columns of the facts, and entry n's fields in them; with facts
// of any boot only (CsvHasFacts).
bool CsvHasFacts(const LogHistory* runs);
std::vector<std::string> CsvFactsColumns();
std::vector<std::string> CsvRunFacts(const LogHistory& log, int32 n, const LogRun& run);

// The summary's figures of sleep (with facts) and of boots stamped after
// the present (when there are any), as name and value, after the others.
struct SummaryFigure;
void AppendFactsFigures(const UptimeSummary& summary, std::vector<SummaryFigure>* figures);
