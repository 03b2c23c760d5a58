/*
 * Sends printed text to standard output or into the calling thread's capture. A CapturedOutput
 * registers itself in a thread-local pointer, so it must be created and destroyed on the thread it
 * captures. The printing switch is shared by all threads and does not affect a capture.
 */
#include "ProgramOutput.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

thread_local CapturedOutput* tCapture = nullptr;
std::atomic<bool> sPrinting{true};

} // namespace

void PrintOutput(const char* format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	if (tCapture == nullptr) {
		if (sPrinting.load(std::memory_order_relaxed))
			std::vprintf(format, arguments);
		va_end(arguments);
		return;
	}
	char line[256];
	const int length = std::vsnprintf(line, sizeof line, format, arguments);
	va_end(arguments);
	// vsnprintf answers the length the whole text needs: of 300 characters, the 255 that fit are
	// kept.
	if (length > 0)
		tCapture->fText.append(line,
			std::min<size_t>(static_cast<size_t>(length), sizeof line - 1));
}

void SetPrintOutput(bool on)
{
	sPrinting.store(on, std::memory_order_relaxed);
}

CapturedOutput::CapturedOutput()
{
	tCapture = this;
}

CapturedOutput::~CapturedOutput()
{
	tCapture = nullptr;
}

std::string CapturedOutput::Take()
{
	std::string text;
	text.swap(fText);
	return text;
}

bool OutputWritten(const char* program)
{
	if (std::fflush(stdout) == 0 && !std::ferror(stdout))
		return true;
	// The failure may be an earlier write's, with errno 0 by now; EIO is named then.
	std::fprintf(stderr, "%s: cannot write: %s\n", program,
		std::strerror(errno != 0 ? errno : EIO));
	return false;
}
