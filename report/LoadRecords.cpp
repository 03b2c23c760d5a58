/*
 * Turns records in memory into a loaded myLogfile by writing them to a new temporary directory,
 * pointing UPTRAQ_LOG_DIR at it while the log loads, and then removing both. Directory and file
 * stay registered in temporary_files until their removal has been tried.
 */
#include "LoadRecords.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "OutputFile.h"
#include "TemporaryFiles.h"

namespace {

// Sets UPTRAQ_LOG_DIR for the life of the object.
class ScopedLogDirectory {
public:
	explicit ScopedLogDirectory(const std::string& directory)
	{
		// The old value is copied before setenv runs, which may make getenv's pointer stale.
		if (const char* previous = std::getenv("UPTRAQ_LOG_DIR")) {
			fHad = true;
			fPrevious = previous;
		}
		setenv("UPTRAQ_LOG_DIR", directory.c_str(), 1);
	}
	~ScopedLogDirectory()
	{
		if (fHad)
			setenv("UPTRAQ_LOG_DIR", fPrevious.c_str(), 1);
		else
			unsetenv("UPTRAQ_LOG_DIR");
	}
	ScopedLogDirectory(const ScopedLogDirectory&) = delete;
	ScopedLogDirectory& operator=(const ScopedLogDirectory&) = delete;

private:
	bool fHad = false;
	std::string fPrevious;
};

} // namespace

std::string LoadRecords(const std::vector<LogRecord>& records, std::unique_ptr<myLogfile>* log)
{
	const char* tmp = std::getenv("TMPDIR");
	std::string directory = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp")
		+ "/uptraq-report-XXXXXX";
	if (mkdtemp(directory.data()) == nullptr)
		return std::string("cannot make a directory for the range: ") + std::strerror(errno);
	temporary_files::Add(directory);
	const std::string file = directory + "/Uptraq.log";
	temporary_files::Add(file);
	std::string reason = WriteWholeFile(file, records.data(), records.size() * sizeof(LogRecord));
	if (reason.empty()) {
		// The variable holds for the whole process, so the scope ends right after the load and
		// restores it.
		ScopedLogDirectory use(directory);
		*log = std::make_unique<myLogfile>();
		(*log)->LoadToRam();
	}
	// The file goes first, as rmdir removes only an empty directory. This runs after a failed
	// write too, with *log left untouched.
	unlink(file.c_str());
	rmdir(directory.c_str());
	temporary_files::Forget(file);
	temporary_files::Forget(directory);
	return reason;
}
