/*
 * Gives each entry kind the word that lists show for it.
 */
#include "EntryKind.h"

const char* EntryKindName(EntryKind kind)
{
	switch (kind) {
		case EntryKind::Shutdown:
			return "shutdown";
		case EntryKind::Crash:
			return "crash";
		case EntryKind::Running:
			return "running";
		case EntryKind::Damaged:
			return "damaged";
		case EntryKind::Future:
			return "future";
	}
	// Reached only by a value outside the enum.
	return "damaged";
}
