// How the figures are written for people, in one place for every window and
// format: lengths of time, the same spoken, and shares.
#pragma once

#include <SupportDefs.h>
#include <string>

// A length as the summary and the lists write it: "9d 11:00:00", or
// "1:02:05" below a day; negative lengths count as 0.
std::string DurationText(int64 seconds);

// A length of time as a reader says it: "7 h 28 min", "23 min 10 s", "5 s";
// negative lengths count as 0.
std::string SpokenDuration(int64 seconds);

// "12.34 %": a share with two decimals, as every text for people shows one
// (the summary window, the report's text and HTML). The JSON's
// "uptime_percent" stays a plain number and the metrics' ratio a fraction
// of 1 with nine digits: each is what its readers parse, as fixed by their
// schema and golden files.
std::string PercentText(double percent);
