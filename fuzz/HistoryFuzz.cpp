// Arbitrary bytes as the history the import reads and as a log to mend:
// a wtmp file, journalctl's two outputs, and the repair of a misaligned log,
// each checked against what its contract says.
//
// Input: 1 byte choosing the reader (bit 0: wtmp and the repair, else the
// journal), then its bytes; for the journal, the listing and the marker lines
// are split at the first NUL byte.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "JournalBoots.h"
#include "LogRepair.h"
#include "MergeBoots.h"
#include "PlausibleBoots.h"
#include "WtmpBoots.h"

namespace {

const int64 kNow = 1800000000;

void check_boots(const BootList& boots)
{
	for (const Boot& boot : boots)
		CHECK(boot.end >= boot.start || boot.source != BootSource::Wtmp);
	BootList plausible = boots;
	std::vector<RefusedBoot> refused;
	LeaveOutImpossibleBoots(&plausible, kNow, &refused);
	CHECK(plausible.size() + refused.size() == boots.size());
	for (const Boot& boot : plausible)
		CHECK(boot.start >= kEarliestBoot && boot.start <= kNow && boot.end <= kNow);
}

bool marked_at(const uint8* data, size_t at)
{
	LogRecord record;
	std::memcpy(&record, data + at, sizeof record);
	return is_repair_record(record);
}

// The repair only inserts marked records, leaves a log that alternates, and
// leaves a mended log as it is.
void check_repair(const uint8* data, size_t size)
{
	const size_t whole = size - size % sizeof(LogRecord);
	size_t inserted = 0;
	const std::vector<uint8> mended = MendedLog(data, size, &inserted);
	CHECK(mended.size() == size + inserted * sizeof(LogRecord));
	bool alreadyMarked = false;
	for (size_t at = 0; at < whole; at += sizeof(LogRecord))
		alreadyMarked = alreadyMarked || marked_at(data, at);
	std::vector<uint8> unmarked;
	const size_t mendedWhole = whole + inserted * sizeof(LogRecord);
	for (size_t at = 0; at < mendedWhole; at += sizeof(LogRecord)) {
		LogRecord record;
		std::memcpy(&record, mended.data() + at, sizeof record);
		CHECK((at / sizeof(LogRecord) % 2 == 0) == (record.kind == LOG_START));
		if (!is_repair_record(record))
			unmarked.insert(unmarked.end(), mended.begin() + at, mended.begin() + at + 8);
	}
	unmarked.insert(unmarked.end(), mended.begin() + mendedWhole, mended.end());
	if (!alreadyMarked)
		CHECK(unmarked == std::vector<uint8>(data, data + size));
	size_t again = 1;
	CHECK(MendedLog(mended.data(), mended.size(), &again) == mended && again == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1)
		return 0;
	const bool wtmp = (data[0] & 1) != 0;
	data++;
	size--;
	if (wtmp) {
		std::vector<WtmpRecord> records;
		const size_t cut = ParseWtmpBytes(data, size, &records);
		CHECK(cut < kWtmpRecordSize && records.size() * kWtmpRecordSize + cut == size);
		const BootList boots = WtmpBootsFrom(records);
		CHECK(std::is_sorted(boots.begin(), boots.end(),
			[](const Boot& a, const Boot& b) { return a.start < b.start; }));
		check_boots(boots);
		check_boots(MergeBoots({}, boots));
		check_repair(data, size);
		return 0;
	}
	const std::string text(reinterpret_cast<const char*>(data), size);
	const size_t split = std::min(text.find('\0'), text.size());
	BootList boots;
	std::string error;
	if (ParseJournalBoots(text.substr(0, split), split < text.size() ? text.substr(split + 1) : "",
			"", &boots, &error)) {
		for (const Boot& boot : boots)
			CHECK(boot.end >= boot.start);
		check_boots(boots);
	} else {
		CHECK(!error.empty());
	}
	return 0;
}
