// Where a report's text goes: kept whole (a page written to its file), or
// written to a descriptor in chunks as it is made, so that a report of
// every run takes no more memory than one chunk.
#pragma once

#include <string>
#include <string_view>

class ReportStream {
public:
	// Keeps the text.
	ReportStream() = default;
	// Writes to fd, which stays the caller's.
	explicit ReportStream(int fd) : fFd(fd) {}
	ReportStream(const ReportStream&) = delete;
	ReportStream& operator=(const ReportStream&) = delete;

	// Nothing more is written after a failed write.
	void Append(std::string_view text)
	{
		if (fError != 0)
			return;
		fText.append(text);
		if (fFd >= 0 && fText.size() >= kChunk)
			Flush();
	}
	ReportStream& operator<<(std::string_view text)
	{
		Append(text);
		return *this;
	}
	// Writes what is kept to the descriptor. False when this or an earlier
	// write failed; Error() is its errno.
	bool Flush();
	bool Failed() const { return fError != 0; }
	int Error() const { return fError; }
	// The text kept (without a descriptor).
	const std::string& Text() const { return fText; }

private:
	static constexpr size_t kChunk = 64 * 1024;
	int fFd = -1;
	int fError = 0;
	std::string fText;
};
