/*
 * Hands the buffered text to the descriptor and keeps the first errno, which stops further writes.
 */
#include "ReportStream.h"

#include <FileReplace.h>
#include <cerrno>

bool ReportStream::Flush()
{
	if (fError != 0)
		return false;
	if (fFd < 0)
		return true;
	if (!kit::write_all(fFd, fText.data(), fText.size()))
		fError = errno;
	fText.clear();
	return fError == 0;
}
