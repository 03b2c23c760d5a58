/*
 * Words a failed load for the user. The overload taking the log prefers the reason why the file is
 * no log, and otherwise passes the status on to the plain one.
 */
#include "LogLoadText.h"

#include "myLogfile.h"

std::string LoadProblemText(status_t status, const char* path)
{
	// A std::string must not be made from a null pointer, so words take the path's place.
	const std::string log = path != nullptr ? path : "(no log directory)";
	switch (status) {
		case B_ENTRY_NOT_FOUND:
			return "no log at " + log + " (the recording service uptraqd may not be running)";
		case B_FILE_TOO_LARGE:
			return "the log " + log + " is larger than "
				+ std::to_string(myLogfile::kMaxLoadSize >> 20)
				+ " MiB and is not loaded: it is damaged or not a log";
		case B_NO_MEMORY:
			return "not enough memory to load the log " + log;
		case B_PERMISSION_DENIED:
			return "cannot open the log " + log + ": permission denied";
		case B_IO_ERROR:
			return "cannot read the log " + log + ": input/output error";
		// B_BAD_TYPE ends here too when the log gives no reason for it.
		default:
			return "cannot load the log " + log;
	}
}

std::string NotALogText(const char* path, const std::string& reason)
{
	return std::string(path != nullptr ? path : "(no log directory)")
		+ " is not an Uptraq log: " + reason;
}

std::string LoadProblemText(const myLogfile& log, const char* path)
{
	if (log.LoadStatus() == B_BAD_TYPE && !log.NotALogReason().empty())
		return NotALogText(path, log.NotALogReason());
	return LoadProblemText(log.LoadStatus(), path);
}
