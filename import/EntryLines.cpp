#include "EntryLines.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "LogRewrite.h"
#include "myLogfile.h"

namespace {

const char kLogDirVariable[] = "UPTRAQ_LOG_DIR";

// The reader reads "Uptraq.log" in the log directory; the records are shown
// to it in a private directory that stands in for it for a moment. (The
// report does the same with a link, but the import is built without it.)
class PrivateLog {
public:
	explicit PrivateLog(const std::vector<uint8>& bytes)
	{
		const char* tmp = std::getenv("TMPDIR");
		std::string pattern = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp")
			+ "/uptraq-import-XXXXXX";
		if (mkdtemp(pattern.data()) == nullptr)
			return;
		fDirectory = pattern;
		const int fd = open(LogPath().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
		fWritten = fd >= 0 && write(fd, bytes.data(), bytes.size())
			== static_cast<ssize_t>(bytes.size());
		if (fd >= 0)
			close(fd);
		if (const char* previous = std::getenv(kLogDirVariable)) {
			fHadLogDir = true;
			fLogDir = previous;
		}
		setenv(kLogDirVariable, fDirectory.c_str(), 1);
	}

	~PrivateLog()
	{
		if (fDirectory.empty())
			return;
		unlink(LogPath().c_str());
		rmdir(fDirectory.c_str());
		if (fHadLogDir)
			setenv(kLogDirVariable, fLogDir.c_str(), 1);
		else
			unsetenv(kLogDirVariable);
	}

	bool Ready() const { return fWritten; }

private:
	std::string LogPath() const { return fDirectory + "/Uptraq.log"; }

	std::string fDirectory;
	bool fWritten = false;
	bool fHadLogDir = false;
	std::string fLogDir;
};

} // namespace

bool EntryLines(const BootList& boots, std::vector<std::string>* lines, std::string* error)
{
	if (boots.empty())
		return true;
	PrivateLog copy(RecordsOf(boots));
	if (!copy.Ready()) {
		*error = std::string("cannot make a private copy to list the runs: ")
			+ std::strerror(errno);
		return false;
	}
	myLogfile log;
	log.LoadToRam();
	char line[128];
	for (int32 n = 0; log.GetString(n, line, sizeof line) != nullptr; n++)
		lines->push_back(line);
	return true;
}
