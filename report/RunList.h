// The runs --list shows, and in which order.
#pragma once

#include <SupportDefs.h>
#include <iterator>

class LogHistory;

// A run of entries, oldest first or newest first, walked without being
// held: a list of a million runs takes no room of its own.
class ListedEntries {
public:
	class Iterator {
	public:
		using iterator_category = std::input_iterator_tag;
		using value_type = int32;
		using difference_type = std::ptrdiff_t;
		using pointer = const int32*;
		using reference = int32;

		Iterator(int32 entry, int32 step) : fEntry(entry), fStep(step) {}
		int32 operator*() const { return fEntry; }
		Iterator& operator++()
		{
			fEntry += fStep;
			return *this;
		}
		Iterator operator++(int)
		{
			Iterator before = *this;
			fEntry += fStep;
			return before;
		}
		bool operator==(const Iterator& other) const { return fEntry == other.fEntry; }

	private:
		int32 fEntry;
		int32 fStep;
	};

	ListedEntries() = default;
	// Entries first to first + count - 1, the last of them first with
	// newest.
	ListedEntries(int32 first, int32 count, bool newest)
		: fFirst(first),
		  fCount(count),
		  fNewest(newest)
	{
	}

	bool empty() const { return fCount == 0; }
	int32 size() const { return fCount; }
	Iterator begin() const
	{
		return fNewest ? Iterator(fFirst + fCount - 1, -1) : Iterator(fFirst, 1);
	}
	Iterator end() const
	{
		return fNewest ? Iterator(fFirst - 1, -1) : Iterator(fFirst + fCount, 1);
	}

private:
	int32 fFirst = 0;
	int32 fCount = 0;
	bool fNewest = false;
};

struct RunList {
	const LogHistory& log;
	// Entries of log, in the order listed.
	ListedEntries entries;
};

// log's entries oldest first, or with newest newest first; with last > 0
// only the last (newest) entries, at most last of them, in that order.
RunList ListedRuns(const LogHistory& log, bool newest = false, int32 last = 0);
