// Not in the application API: a text of any length in 16 bytes, up to 15
// characters in place and a longer one in a heap block of its own. For the
// texts of views a window has thousands of (a chart's captions and value
// labels), where a std::string's 32 bytes add up.
#pragma once

#include <cstddef>
#include <cstring>

class ShortText {
public:
	ShortText() = default;
	explicit ShortText(const char* text) { Set(text); }
	ShortText(const ShortText& other) { Set(other.c_str()); }
	ShortText& operator=(const ShortText& other)
	{
		Set(other.c_str());
		return *this;
	}
	~ShortText() { Release(); }

	// Keeps a copy of text (which may be this one's own); null is the empty text.
	void Set(const char* text);
	const char* c_str() const { return OnHeap() ? Block() : fPlace; }
	bool empty() const { return c_str()[0] == '\0'; }
	bool operator==(const char* text) const { return std::strcmp(c_str(), text) == 0; }

private:
	static constexpr size_t kSize = 16;
	// The last byte: 0 for a text in place (its end there or before), 1 for a
	// block, whose address the first bytes hold.
	static constexpr size_t kTag = kSize - 1;

	bool OnHeap() const { return fPlace[kTag] != 0; }
	char* Block() const
	{
		char* block = nullptr;
		std::memcpy(&block, fPlace, sizeof block);
		return block;
	}
	void Release()
	{
		if (OnHeap())
			delete[] Block();
	}

	char fPlace[kSize] = {};
};
