// The local calendar read independently of the program, for the checks of
// the charts: each run cut at every 900-second boundary, each piece placed
// by localtime_r() in the local hour, weekday, month and day it was lived
// in, and the local calendar days a span covers counted one by one. Plain
// and slow on purpose: it shares no step with the charts' own arithmetic.
// Local days are numbered as days since 1970-01-01 of the local clock.
#pragma once

#include <SupportDefs.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace local_reference {

// In the zones checked block by block every offset since 1970 is a
// multiple of it, so that a piece never spans two local hours.
constexpr int64 kBlock = 900;

inline struct tm LocalFields(int64 t)
{
	const time_t time = static_cast<time_t>(t);
	struct tm fields {};
	localtime_r(&time, &fields);
	return fields;
}

inline int64 DayOfFields(const struct tm& fields)
{
	return std::chrono::sys_days(
		std::chrono::year(fields.tm_year + 1900) / (fields.tm_mon + 1) / fields.tm_mday)
		.time_since_epoch()
		.count();
}

inline int64 LocalDay(int64 t)
{
	return DayOfFields(LocalFields(t));
}

// The local day of the last second of the span [start, until): a span up
// to a midnight ends on the day before it.
inline int64 LastDayOfSpan(int64 start, int64 until)
{
	return LocalDay(until > start ? until - 1 : until);
}

// 0 for Sunday.
inline int WeekdayOfDay(int64 day)
{
	return static_cast<int>(
		std::chrono::weekday(std::chrono::sys_days(std::chrono::days(day))).c_encoding());
}

// 0 for January.
inline int MonthOfDay(int64 day)
{
	return static_cast<int>(unsigned(
			   std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(day))).month()))
		- 1;
}

// Calls piece(a, b, fields) for each piece [a, b) of [from, to) cut at every
// kBlock boundary, fields those of the piece's block.
template<typename Piece>
void ForEachBlock(int64 from, int64 to, Piece&& piece)
{
	const int64 firstBlock = from - ((from % kBlock) + kBlock) % kBlock;
	for (int64 block = firstBlock; block < to; block += kBlock)
		piece(std::max(block, from), std::min(block + kBlock, to), LocalFields(block));
}

// What the profiles divide by over the local days first to last, both
// included: all of them per hour, per weekday those that are that weekday,
// per month those in that month; never below 1.
struct SpanDivisors {
	std::vector<uint32> hours = std::vector<uint32>(24, 1);
	std::vector<uint32> weekdays = std::vector<uint32>(7, 0);
	std::vector<uint32> months = std::vector<uint32>(12, 0);
};

inline SpanDivisors DivisorsOfDays(int64 first, int64 last)
{
	SpanDivisors divisors;
	if (last >= first)
		divisors.hours.assign(24,
			static_cast<uint32>(std::min<int64>(last - first + 1, INT32_MAX)));
	for (int64 day = first; day <= last; day++) {
		divisors.weekdays[static_cast<size_t>(WeekdayOfDay(day))]++;
		divisors.months[static_cast<size_t>(MonthOfDay(day))]++;
	}
	for (uint32& divisor : divisors.weekdays)
		divisor = std::max<uint32>(divisor, 1);
	for (uint32& divisor : divisors.months)
		divisor = std::max<uint32>(divisor, 1);
	return divisors;
}

} // namespace local_reference
