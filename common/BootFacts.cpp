#include "BootFacts.h"

#include <File.h>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

const char kLeafName[] = "Uptraq.facts";
// Longer texts are no boot id or kernel release: the line is damaged.
const size_t kMaxText = 256;

using Json = nlohmann::ordered_json;

bool integer_field(const Json& object, const char* name, int64* value)
{
	const auto found = object.find(name);
	if (found == object.end() || !found->is_number_integer())
		return false;
	*value = found->get<int64>();
	return true;
}

bool text_field(const Json& object, const char* name, std::string* value)
{
	const auto found = object.find(name);
	if (found == object.end())
		return true;
	if (!found->is_string() || found->get_ref<const std::string&>().size() > kMaxText)
		return false;
	*value = found->get<std::string>();
	return true;
}

// Sorted, identical sleeps (written again after a reopen) once, and
// overlapping ones (only in a damaged file) joined.
void tidy(std::vector<SleepSpan>* sleeps)
{
	std::sort(sleeps->begin(), sleeps->end(),
		[](const SleepSpan& a, const SleepSpan& b) { return a.asleep < b.asleep; });
	std::vector<SleepSpan> joined;
	for (const SleepSpan& sleep : *sleeps) {
		if (!joined.empty() && sleep.asleep <= joined.back().awake)
			joined.back().awake = std::max(joined.back().awake, sleep.awake);
		else
			joined.push_back(sleep);
	}
	*sleeps = std::move(joined);
}

// Whether sleeps are in time order with none overlapping: most boots' are,
// and need no new vector.
bool tidy_already(const std::vector<SleepSpan>& sleeps)
{
	for (size_t i = 1; i < sleeps.size(); i++) {
		if (sleeps[i].asleep <= sleeps[i - 1].awake)
			return false;
	}
	return true;
}

} // namespace

int64 BootFacts::AsleepSeconds() const
{
	int64 total = 0;
	for (const SleepSpan& sleep : sleeps)
		total += sleep.awake - sleep.asleep;
	return total;
}

int64 BootFacts::AsleepWithin(int64 from, int64 to) const
{
	int64 total = 0;
	for (const SleepSpan& sleep : sleeps) {
		const int64 begin = std::max(sleep.asleep, from);
		const int64 end = std::min(sleep.awake, to);
		if (end > begin)
			total += end - begin;
	}
	return total;
}

bool BootFactsTable::AddLine(const std::string& line)
{
	const Json object = Json::parse(line, nullptr, false);
	int64 start = 0;
	if (!object.is_object() || !integer_field(object, "boot", &start))
		return false;
	int64 asleep = 0;
	int64 awake = 0;
	const bool hasAsleep = integer_field(object, "asleep", &asleep);
	const bool hasAwake = integer_field(object, "awake", &awake);
	if (hasAsleep || hasAwake) {
		if (!hasAsleep || !hasAwake || asleep >= awake || asleep < start)
			return false;
		fBoots[start].sleeps.push_back({asleep, awake});
		return true;
	}
	std::string bootId;
	std::string kernel;
	if (!text_field(object, "boot_id", &bootId) || !text_field(object, "kernel", &kernel))
		return false;
	BootFacts& facts = fBoots[start];
	facts.bootId = std::move(bootId);
	facts.kernel = std::move(kernel);
	return true;
}

void BootFactsTable::Load(const std::string& path)
{
	fBoots.clear();
	node_ref node;
	LoadFrom(path, 0, &node);
}

off_t BootFactsTable::LoadFrom(const std::string& path, off_t from, node_ref* node)
{
	BFile file;
	off_t size = 0;
	// A FIFO there would hold the open until a writer came.
	if (file.SetToRegularFile(path.c_str(), B_READ_ONLY, true) != B_OK || file.GetSize(&size) != B_OK
		|| file.GetNodeRef(node) != B_OK || size > kMaxSize) {
		fBoots.clear();
		return 0;
	}
	if (size <= from)
		return from;
	std::string text(static_cast<size_t>(size - from), '\0');
	const ssize_t got = file.ReadAt(from, text.data(), text.size());
	if (got <= 0)
		return from;
	text.resize(static_cast<size_t>(got));
	// Only lines with their newline: the text after the last is a torn
	// append, or one still being written.
	size_t at = 0;
	for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', at)) {
		AddLine(text.substr(at, end - at));
		at = end + 1;
	}
	for (auto& [start, facts] : fBoots) {
		if (!tidy_already(facts.sleeps))
			tidy(&facts.sleeps);
	}
	return from + static_cast<off_t>(at);
}

const BootFacts* BootFactsTable::Find(int64 start) const
{
	const auto found = fBoots.find(start);
	return found != fBoots.end() ? &found->second : nullptr;
}

std::string boot_facts_path(const std::string& logPath)
{
	const size_t slash = logPath.rfind('/');
	return (slash == std::string::npos ? std::string() : logPath.substr(0, slash + 1)) + kLeafName;
}

std::string boot_facts_line(int64 start, const std::string& bootId, const std::string& kernel)
{
	Json object = {{"boot", start}};
	if (!bootId.empty())
		object["boot_id"] = bootId;
	if (!kernel.empty())
		object["kernel"] = kernel;
	// Text that is not UTF-8 is written with replacement characters rather
	// than refused: the line stays valid JSON.
	return object.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string sleep_facts_line(int64 start, const SleepSpan& sleep)
{
	const Json object = {{"boot", start}, {"asleep", sleep.asleep}, {"awake", sleep.awake}};
	return object.dump() + "\n";
}
