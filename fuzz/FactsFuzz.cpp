// Arbitrary bytes as the sidecar of boot facts: the reader never fails,
// holds what it keeps in the shape its callers rely on, and reads the same
// facts whether it takes the file at once or in two loads, the second from
// the offset the first answered, or a block of entries at a time for a log
// of the boots the bytes name.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "BootFacts.h"
#include "EntryFacts.h"
#include "FactsSource.h"
#include "FuzzCheck.h"
#include "HostRecord.h"
#include "TempDir.h"

namespace {

IsolatedEnvironment* sEnvironment = nullptr;

void write_file(const std::string& path, const uint8_t* data, size_t size)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
	CHECK(out.good());
}

bool valid_utf8(const std::string& text)
{
	for (size_t i = 0; i < text.size();) {
		const auto lead = static_cast<unsigned char>(text[i]);
		const size_t length = lead < 0x80 ? 1
			: (lead & 0xe0) == 0xc0       ? 2
			: (lead & 0xf0) == 0xe0       ? 3
			: (lead & 0xf8) == 0xf0       ? 4
										  : 0;
		if (length == 0 || i + length > text.size())
			return false;
		for (size_t k = 1; k < length; k++) {
			if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
				return false;
		}
		i += length;
	}
	return true;
}

// The boots named by whole lines of the input, to look each up.
std::vector<int64> named_boots(const uint8_t* data, size_t size)
{
	std::vector<int64> boots;
	const std::string text(reinterpret_cast<const char*>(data), size);
	for (size_t at = text.find("\"boot\":"); at != std::string::npos;
		 at = text.find("\"boot\":", at + 1))
		boots.push_back(std::strtoll(text.c_str() + at + 7, nullptr, 10));
	return boots;
}

void check_same(const BootFactsTable& a, const BootFactsTable& b, const std::vector<int64>& boots)
{
	CHECK(a.Count() == b.Count());
	for (int64 boot : boots) {
		const BootFacts* x = a.Find(boot);
		const BootFacts* y = b.Find(boot);
		CHECK((x == nullptr) == (y == nullptr));
		if (x == nullptr)
			continue;
		CHECK(x->bootId == y->bootId && x->kernel == y->kernel && x->sleeps == y->sleeps);
		CHECK(x->bootId.size() <= 256 && x->kernel.size() <= 256);
		CHECK(valid_utf8(x->bootId) && valid_utf8(x->kernel));
		for (size_t i = 0; i < x->sleeps.size(); i++) {
			CHECK(x->sleeps[i].asleep < x->sleeps[i].awake && x->sleeps[i].asleep >= boot);
			CHECK(i == 0 || x->sleeps[i - 1].awake < x->sleeps[i].asleep);
		}
	}
}

// A log of the boots named (each ended a second later), read in blocks and
// as a table: the same facts for every entry, asked for back to front and
// then front to back.
void check_blocks(const std::string& path, std::vector<int64> boots)
{
	std::sort(boots.begin(), boots.end());
	boots.erase(std::unique(boots.begin(), boots.end()), boots.end());
	std::vector<LogRecord> records;
	for (int64 boot : boots) {
		if (boot <= 0 || boot >= int64{UINT32_MAX}
			|| (!records.empty() && boot <= records.back().time))
			continue;
		records.push_back(Record(boot, LOG_START));
		records.push_back(Record(boot + 1, LOG_SHUTDOWN));
	}
	const auto count = static_cast<int32>(records.size());
	FactsSource table;
	table.SetPath(path, records.data(), count);
	FactsSource blocks;
	blocks.ReadInBlocks();
	blocks.SetPath(path, records.data(), count);
	const EntryFacts expected(table, records.data(), count);
	const EntryFacts read(blocks, records.data(), count);
	CHECK(read.Any() == expected.Any());
	const int32 entries = count / 2;
	for (int32 k = 0; k < 2 * entries; k++) {
		const int32 n = k < entries ? entries - 1 - k : k - entries;
		const BootFacts* x = read.Of(n);
		const BootFacts* y = expected.Of(n);
		CHECK((x == nullptr) == (y == nullptr));
		if (x != nullptr)
			CHECK(x->bootId == y->bootId && x->kernel == y->kernel && x->sleeps == y->sleeps);
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	sEnvironment = new IsolatedEnvironment;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string path = sEnvironment->Dir().File("Uptraq.facts");
	write_file(path, data, size);
	BootFactsTable whole;
	const off_t end = whole.LoadFrom(path, 0);
	const size_t lastNewline = [&] {
		for (size_t i = size; i > 0; i--) {
			if (data[i - 1] == '\n')
				return i;
		}
		return size_t{0};
	}();
	CHECK(end == static_cast<off_t>(lastNewline));
	const std::vector<int64> boots = named_boots(data, size);
	CHECK(whole.Count() <= static_cast<size_t>(std::count(data, data + size, '\n')));

	// The same bytes in two steps: a first part cut at some newline, then
	// the rest appended and read from where the first load ended.
	const size_t cut = size == 0 ? 0 : data[0] % (size + 1);
	write_file(path, data, cut);
	BootFactsTable twice;
	const off_t first = twice.LoadFrom(path, 0);
	CHECK(first >= 0 && static_cast<size_t>(first) <= cut);
	write_file(path, data, size);
	CHECK(twice.LoadFrom(path, first) == end);
	check_same(whole, twice, boots);
	check_blocks(path, boots);
	return 0;
}
