/*
 * Duplicates descriptor 1 before redirecting it, so the saved copy alone still reaches the
 * original output.
 */
#include "ReportOutput.h"

#include <FileReplace.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

ReportOutput::ReportOutput()
{
	fflush(stdout);
	// The copy gets a number of at least 3, clear of the standard descriptors.
	fReport = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
	const int discard = open("/dev/null", O_WRONLY | O_CLOEXEC);
	if (discard >= 0) {
		dup2(discard, STDOUT_FILENO);
		close(discard);
	}
}

ReportOutput::~ReportOutput()
{
	fflush(stdout);
	if (fReport >= 0)
		close(fReport);
}

bool ReportOutput::Write(const std::string& text)
{
	if (fReport < 0) {
		errno = EBADF;
		return false;
	}
	return kit::write_all(fReport, text.data(), text.size());
}
