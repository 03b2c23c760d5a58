#include "BootFactsLine.h"

#include <array>
#include <bit>
#include <cstring>
#include <string_view>

namespace {

// A cursor over one line. Every step checks the end: a line is at most a
// few kilobytes, so a plain byte loop is as fast as anything here.
class Scanner {
public:
	Scanner(const char* text, size_t size) : fAt(text), fEnd(text + size) {}

	bool AtEnd() const { return fAt == fEnd; }
	void SkipSpace()
	{
		if (fAt != fEnd && static_cast<unsigned char>(*fAt) > ' ')
			return;
		while (fAt != fEnd && (*fAt == ' ' || *fAt == '\t' || *fAt == '\r' || *fAt == '\n'))
			fAt++;
	}
	bool Take(char c)
	{
		SkipSpace();
		if (fAt == fEnd || *fAt != c)
			return false;
		fAt++;
		return true;
	}
	bool Peek(char c)
	{
		SkipSpace();
		return fAt != fEnd && *fAt == c;
	}
	bool PeekNumber()
	{
		SkipSpace();
		return fAt != fEnd && (*fAt == '-' || (*fAt >= '0' && *fAt <= '9'));
	}

	// A string, decoded into *text (when not null); false on bad form.
	bool String(std::string* text);
	// A string as *name: a view of the line where it holds only plain
	// characters, as keys do, else decoded into *scratch.
	bool Name(std::string_view* name, std::string* scratch);
	// A number; *integer tells whether it is an integer that fits int64.
	bool Number(bool* integer, int64* value);
	// Any value, only checked.
	bool SkipValue(int depth);

private:
	bool Hex4(uint32* value);
	bool Utf8Sequence(std::string* text);

	const char* fAt;
	const char* fEnd;
};

// The characters a text holds as they stand: printable ASCII but the quote
// and the backslash.
constexpr auto kPlain = [] {
	std::array<bool, 256> plain{};
	for (int c = 0x20; c < 0x80; c++)
		plain[c] = c != '"' && c != '\\';
	return plain;
}();

void append_utf8(std::string* text, uint32 code)
{
	if (text == nullptr)
		return;
	if (code < 0x80) {
		text->push_back(static_cast<char>(code));
	} else if (code < 0x800) {
		text->push_back(static_cast<char>(0xc0 | (code >> 6)));
		text->push_back(static_cast<char>(0x80 | (code & 0x3f)));
	} else if (code < 0x10000) {
		text->push_back(static_cast<char>(0xe0 | (code >> 12)));
		text->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
		text->push_back(static_cast<char>(0x80 | (code & 0x3f)));
	} else {
		text->push_back(static_cast<char>(0xf0 | (code >> 18)));
		text->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3f)));
		text->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
		text->push_back(static_cast<char>(0x80 | (code & 0x3f)));
	}
}

bool Scanner::Hex4(uint32* value)
{
	if (fEnd - fAt < 4)
		return false;
	uint32 v = 0;
	for (int i = 0; i < 4; i++) {
		const char c = *fAt++;
		v <<= 4;
		if (c >= '0' && c <= '9')
			v |= static_cast<uint32>(c - '0');
		else if (c >= 'a' && c <= 'f')
			v |= static_cast<uint32>(c - 'a' + 10);
		else if (c >= 'A' && c <= 'F')
			v |= static_cast<uint32>(c - 'A' + 10);
		else
			return false;
	}
	*value = v;
	return true;
}

// One multi-byte UTF-8 character, well formed (no overlong form, no
// surrogate, nothing past U+10FFFF), as the text's later readers require.
bool Scanner::Utf8Sequence(std::string* text)
{
	const auto lead = static_cast<unsigned char>(*fAt);
	int length = 0;
	uint32 code = 0;
	uint32 least = 0;
	if ((lead & 0xe0) == 0xc0) {
		length = 2, code = lead & 0x1f, least = 0x80;
	} else if ((lead & 0xf0) == 0xe0) {
		length = 3, code = lead & 0x0f, least = 0x800;
	} else if ((lead & 0xf8) == 0xf0) {
		length = 4, code = lead & 0x07, least = 0x10000;
	} else {
		return false;
	}
	if (fEnd - fAt < length)
		return false;
	for (int i = 1; i < length; i++) {
		const auto next = static_cast<unsigned char>(fAt[i]);
		if ((next & 0xc0) != 0x80)
			return false;
		code = (code << 6) | (next & 0x3f);
	}
	if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
		return false;
	if (text != nullptr)
		text->append(fAt, static_cast<size_t>(length));
	fAt += length;
	return true;
}

bool Scanner::String(std::string* text)
{
	if (!Take('"'))
		return false;
	if (text != nullptr)
		text->clear();
	while (fAt != fEnd) {
		// Plain characters in one run: texts are mostly nothing else.
		const char* run = fAt;
		while (run != fEnd && kPlain[static_cast<unsigned char>(*run)])
			run++;
		if (run != fAt) {
			if (text != nullptr)
				text->append(fAt, static_cast<size_t>(run - fAt));
			fAt = run;
			if (fAt == fEnd)
				break;
		}
		const auto c = static_cast<unsigned char>(*fAt);
		if (c == '"') {
			fAt++;
			return true;
		}
		if (c < 0x20)
			return false;
		if (c >= 0x80) {
			if (!Utf8Sequence(text))
				return false;
			continue;
		}
		fAt++;
		if (c != '\\') {
			if (text != nullptr)
				text->push_back(static_cast<char>(c));
			continue;
		}
		if (fAt == fEnd)
			return false;
		const char escape = *fAt++;
		const char* const kEscapes = "\"\\/bfnrt";
		const char* const kMeanings = "\"\\/\b\f\n\r\t";
		if (const char* known = escape != '\0' ? std::strchr(kEscapes, escape) : nullptr) {
			if (text != nullptr)
				text->push_back(kMeanings[known - kEscapes]);
			continue;
		}
		uint32 code = 0;
		if (escape != 'u' || !Hex4(&code))
			return false;
		if (code >= 0xdc00 && code <= 0xdfff)
			return false;
		if (code >= 0xd800 && code <= 0xdbff) {
			uint32 low = 0;
			if (fEnd - fAt < 2 || fAt[0] != '\\' || fAt[1] != 'u')
				return false;
			fAt += 2;
			if (!Hex4(&low) || low < 0xdc00 || low > 0xdfff)
				return false;
			code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
		}
		append_utf8(text, code);
	}
	return false;
}

bool Scanner::Name(std::string_view* name, std::string* scratch)
{
	if (!Peek('"'))
		return false;
	const char* const quote = fAt;
	const char* run = quote + 1;
	while (run != fEnd && kPlain[static_cast<unsigned char>(*run)])
		run++;
	if (run != fEnd && *run == '"') {
		*name = std::string_view(quote + 1, static_cast<size_t>(run - quote - 1));
		fAt = run + 1;
		return true;
	}
	if (!String(scratch))
		return false;
	*name = *scratch;
	return true;
}

bool Scanner::Number(bool* integer, int64* value)
{
	SkipSpace();
	const bool negative = fAt != fEnd && *fAt == '-';
	if (negative)
		fAt++;
	const auto isDigit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
	const auto skipDigits = [&] {
		while (fAt != fEnd && isDigit(*fAt))
			fAt++;
	};
	// Magnitudes in uint64, so that INT64_MIN fits; nineteen digits cannot
	// overflow, a twentieth is checked, more never fit.
	const char* const digits = fAt;
	uint64 magnitude = 0;
	while (fAt != fEnd && fAt - digits < 19 && isDigit(*fAt))
		magnitude = magnitude * 10 + static_cast<uint64>(*fAt++ - '0');
	bool fits = true;
	if (fAt != fEnd && isDigit(*fAt)) {
		const auto d = static_cast<uint64>(*fAt++ - '0');
		fits = magnitude <= (UINT64_MAX - d) / 10;
		magnitude = magnitude * 10 + d;
		const char* const twentieth = fAt;
		skipDigits();
		fits = fits && fAt == twentieth;
	}
	const size_t count = static_cast<size_t>(fAt - digits);
	if (count == 0 || (count > 1 && *digits == '0'))
		return false;
	bool fraction = false;
	if (fAt != fEnd && *fAt == '.') {
		fAt++;
		const char* const first = fAt;
		skipDigits();
		if (fAt == first)
			return false;
		fraction = true;
	}
	if (fAt != fEnd && (*fAt == 'e' || *fAt == 'E')) {
		fAt++;
		if (fAt != fEnd && (*fAt == '+' || *fAt == '-'))
			fAt++;
		const char* const first = fAt;
		skipDigits();
		if (fAt == first)
			return false;
		fraction = true;
	}
	const uint64 limit = negative ? uint64{1} << 63 : static_cast<uint64>(INT64_MAX);
	*integer = !fraction && fits && magnitude <= limit;
	if (*integer)
		*value = negative ? static_cast<int64>(0 - magnitude) : static_cast<int64>(magnitude);
	return true;
}

bool Scanner::SkipValue(int depth)
{
	if (depth > BootFactsLine::kMaxDepth)
		return false;
	SkipSpace();
	if (fAt == fEnd)
		return false;
	switch (*fAt) {
		case '"':
			return String(nullptr);
		case '{':
			fAt++;
			if (Take('}'))
				return true;
			do {
				if (!String(nullptr) || !Take(':') || !SkipValue(depth + 1))
					return false;
			} while (Take(','));
			return Take('}');
		case '[':
			fAt++;
			if (Take(']'))
				return true;
			do {
				if (!SkipValue(depth + 1))
					return false;
			} while (Take(','));
			return Take(']');
		default:
			break;
	}
	for (const char* word : {"true", "false", "null"}) {
		const size_t length = std::strlen(word);
		if (static_cast<size_t>(fEnd - fAt) >= length && std::memcmp(fAt, word, length) == 0) {
			fAt += length;
			return true;
		}
	}
	bool integer = false;
	int64 value = 0;
	return Number(&integer, &value);
}

// The digits of a non-negative integer of at most eighteen digits (which
// always fits) without a leading zero at *at, advancing it; false (and *at
// unchanged) otherwise.
bool take_plain_integer(const char** at, const char* end, int64* value)
{
	const char* const first = *at;
	const char* const stop = end - first > 18 ? first + 18 : end;
	const char* p = first;
	uint64 magnitude = 0;
	// A time has ten digits: the first eight read at once where all eight
	// are digits (each byte's high half 3, its low half at most 9).
	if (std::endian::native == std::endian::little && stop - p >= 8) {
		uint64 word;
		std::memcpy(&word, p, sizeof word);
		const uint64 high = 0xf0f0f0f0f0f0f0f0, threes = 0x3030303030303030;
		if ((word & high) == threes && ((word + 0x0606060606060606) & high) == threes) {
			// Digit pairs, then fours, then all eight, the first the most
			// significant (the bytes are read least significant first).
			word -= threes;
			word = (word * 10 + (word >> 8)) & 0x00ff00ff00ff00ff;
			word = (word * 100 + (word >> 16)) & 0x0000ffff0000ffff;
			magnitude = (word * 10000 + (word >> 32)) & 0xffffffff;
			p += 8;
		}
	}
	while (p != stop) {
		const auto d = static_cast<unsigned char>(*p - '0');
		if (d > 9)
			break;
		magnitude = magnitude * 10 + d;
		p++;
	}
	if (p == first || (p - first > 1 && *first == '0')
		|| (p != end && static_cast<unsigned char>(*p - '0') < 10))
		return false;
	*value = static_cast<int64>(magnitude);
	*at = p;
	return true;
}

// A word known when compiled: compared in place, without a call.
template<size_t N>
bool take_word(const char** at, const char* end, const char (&word)[N])
{
	constexpr size_t size = N - 1;
	if (static_cast<size_t>(end - *at) < size || std::memcmp(*at, word, size) != 0)
		return false;
	*at += size;
	return true;
}

// A text of plain characters up to its closing quote, at most kMaxText
// long, at *at (past the opening quote).
bool take_plain_text(const char** at, const char* end, std::string* text)
{
	const char* p = *at;
	// Eight bytes at a time while none is a quote, a backslash, a control
	// character or past ASCII.
	const uint64 ones = 0x0101010101010101, high = ones * 0x80;
	const auto anyZero = [&](uint64 word) { return (word - ones) & ~word & high; };
	while (end - p >= 8) {
		uint64 word;
		std::memcpy(&word, p, sizeof word);
		if ((((word - ones * 0x20) & ~word) | word) & high || anyZero(word ^ (ones * '"'))
			|| anyZero(word ^ (ones * '\\')))
			break;
		p += 8;
	}
	while (p != end && kPlain[static_cast<unsigned char>(*p)])
		p++;
	if (p == end || *p != '"' || static_cast<size_t>(p - *at) > BootFactsLine::kMaxText)
		return false;
	text->assign(*at, static_cast<size_t>(p - *at));
	*at = p + 1;
	return true;
}

} // namespace

bool BootFactsLine::ParseWritten(const char* text, size_t size)
{
	const char* at = text;
	const char* const end = text + size;
	if (!take_word(&at, end, "{\"boot\":") || !take_plain_integer(&at, end, &boot))
		return false;
	if (take_word(&at, end, ",\"asleep\":")) {
		if (!take_plain_integer(&at, end, &asleep) || !take_word(&at, end, ",\"awake\":")
			|| !take_plain_integer(&at, end, &awake) || !take_word(&at, end, "}") || at != end)
			return false;
		hasBoot = hasAsleep = hasAwake = true;
		return true;
	}
	if (take_word(&at, end, ",\"boot_id\":\"") && !take_plain_text(&at, end, &bootId))
		return false;
	if (take_word(&at, end, ",\"kernel\":\"") && !take_plain_text(&at, end, &kernel))
		return false;
	if (!take_word(&at, end, "}") || at != end)
		return false;
	hasBoot = true;
	return true;
}

bool BootFactsLine::LeadingBoot(const char* text, size_t size, int64* boot)
{
	const char* at = text;
	const char* const end = text + size;
	return take_word(&at, end, "{\"boot\":") && take_plain_integer(&at, end, boot) && at != end
		&& (*at == ',' || *at == '}');
}

bool BootFactsLine::Parse(const char* text, size_t size)
{
	hasBoot = hasAsleep = hasAwake = badText = false;
	boot = asleep = awake = 0;
	bootId.clear();
	kernel.clear();
	// The lines the writer makes, read without the general parse; anything
	// else in it reads the line again from the start.
	if (ParseWritten(text, size))
		return true;
	hasBoot = false;
	boot = asleep = awake = 0;
	bootId.clear();
	kernel.clear();
	Scanner scanner(text, size);
	if (!scanner.Take('{'))
		return false;
	std::string scratch;
	if (!scanner.Take('}')) {
		do {
			std::string_view name;
			if (!scanner.Name(&name, &scratch) || !scanner.Take(':'))
				return false;
			int64* integerField = nullptr;
			bool* hasField = nullptr;
			std::string* textField = nullptr;
			if (name == "boot")
				integerField = &boot, hasField = &hasBoot;
			else if (name == "asleep")
				integerField = &asleep, hasField = &hasAsleep;
			else if (name == "awake")
				integerField = &awake, hasField = &hasAwake;
			else if (name == "boot_id")
				textField = &bootId;
			else if (name == "kernel")
				textField = &kernel;
			if (integerField != nullptr && scanner.PeekNumber()) {
				if (!scanner.Number(hasField, integerField))
					return false;
			} else if (textField != nullptr && scanner.Peek('"')) {
				if (!scanner.String(textField))
					return false;
				if (textField->size() > kMaxText)
					badText = true;
			} else {
				if (integerField != nullptr)
					*hasField = false;
				if (textField != nullptr) {
					badText = true;
					textField->clear();
				}
				if (!scanner.SkipValue(1))
					return false;
			}
		} while (scanner.Take(','));
		if (!scanner.Take('}'))
			return false;
	}
	scanner.SkipSpace();
	return scanner.AtEnd();
}
