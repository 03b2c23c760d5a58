// What the line of an entry that counts in no figure (EntryKind.h) gets
// after its own text in the log window: a damaged entry's times say nothing
// sure, a future one was stamped by a clock set wrong.
#pragma once

#include "EntryKind.h"

constexpr char kDamagedMark[] = " (damaged)";
constexpr char kFutureMark[] = " (future)";
// Room for the longest mark and its terminating zero.
constexpr size_t kKindMarkSize = sizeof kDamagedMark;

// The mark of an entry of kind; null for one that counts.
inline const char* KindMark(EntryKind kind)
{
	return kind == EntryKind::Damaged ? kDamagedMark
		: kind == EntryKind::Future   ? kFutureMark
									  : nullptr;
}
