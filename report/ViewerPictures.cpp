/*
 * Has the viewer program draw the charts and saves the pictures it sends back.
 * DrawPicturesWithViewer finds the program, prepares its environment, starts it between two pipes,
 * writes the request, and reads the answer through SavePictureFrames until the pipe ends. Only
 * then does it collect the exit status, which decides the outcome unless saving has already given
 * a reason. Each picture arrives as a header line followed by the number of bytes the header
 * names, and FrameReader buffers both from the same descriptor.
 */
#include "ViewerPictures.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <FileReplace.h>

#include "OutputFile.h"
#include "PictureFiles.h"
#include "PictureRequest.h"
#include "TemporaryFiles.h"

extern char** environ;

namespace {

const char kViewerName[] = "uptraq";
const char kViewerPackage[] = "uptraq";

bool executable(const std::string& path)
{
	return !path.empty() && access(path.c_str(), X_OK) == 0;
}

std::string viewer_program()
{
	// A viewer chosen by the environment is taken as it is, without falling back to another; the
	// caller checks that it can be run.
	if (const char* chosen = std::getenv("UPTRAQ_VIEWER"); chosen != nullptr && chosen[0] != '\0')
		return chosen;
	char self[PATH_MAX];
	// readlink adds no terminating null, so the string is built from the length it returns.
	const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
	if (length > 0) {
		std::string beside(self, static_cast<size_t>(length));
		// Keeps the path up to and including its last slash: /opt/x/report becomes /opt/x/uptraq.
		beside = beside.substr(0, beside.rfind('/') + 1) + kViewerName;
		if (executable(beside))
			return beside;
	}
	return std::string(UPTRAQ_INSTALL_BINDIR) + "/" + kViewerName;
}

// The bytes of a descriptor, read as they are asked for.
class FrameReader {
public:
	explicit FrameReader(int fd) : fFd(fd) {}

	// Answers false at the end, or with errno set after a failed read.
	bool Line(std::string* line)
	{
		line->clear();
		// At the end of the data, line keeps what came before it without a newline, which
		// SavePictureFrames uses to tell a clean end from a cut one.
		for (char c; Take(&c, 1) == 1;) {
			if (c == '\n')
				return true;
			line->push_back(c);
		}
		return false;
	}
	// Answers how many of size bytes it read: fewer at the end.
	size_t Take(void* data, size_t size)
	{
		auto* into = static_cast<char*>(data);
		size_t taken = 0;
		while (taken < size) {
			// The buffer is refilled only when it is used up, so bytes read beyond a header line
			// stay for the picture after it.
			if (fStart == fEnd && !Fill())
				break;
			const size_t part = std::min(size - taken, fEnd - fStart);
			std::memcpy(into + taken, fBuffer + fStart, part);
			fStart += part;
			taken += part;
		}
		return taken;
	}
	int Error() const { return fError; }

private:
	bool Fill()
	{
		for (;;) {
			const ssize_t got = read(fFd, fBuffer, sizeof fBuffer);
			// A signal that interrupts the read is neither an end nor an error.
			if (got < 0 && errno == EINTR)
				continue;
			if (got < 0)
				fError = errno;
			fStart = 0;
			fEnd = got > 0 ? static_cast<size_t>(got) : 0;
			return got > 0;
		}
	}

	int fFd;
	int fError = 0;
	char fBuffer[65536];
	size_t fStart = 0;
	size_t fEnd = 0;
};

void close_if_open(int* fd)
{
	if (*fd >= 0)
		close(*fd);
	*fd = -1;
}

} // namespace

std::string SavePictureFrames(int fd, const std::vector<WindowReading>& charts,
	const std::string& directory)
{
	FrameReader reader(fd);
	std::string line;
	while (reader.Line(&line)) {
		PictureFrame frame;
		// The chart number comes from the viewer and is used as an index below, so it has to be
		// within charts.
		if (!ParsePictureFrameHeader(line, &frame) || frame.chart >= charts.size())
			return "the viewer handed back no picture but: " + line.substr(0, 80);
		std::vector<uint8> png(frame.bytes);
		// Leaving the loop here keeps the header in line, and a line that is not empty is what
		// reports the cut picture below.
		if (reader.Take(png.data(), png.size()) != png.size())
			break;
		const WindowReading& chart = charts[frame.chart];
		const std::string path = PicturePath(directory, chart.slot, chart.title, frame.page);
		if (std::string reason = WriteWholeFile(path, png.data(), png.size()); !reason.empty())
			return reason;
	}
	if (reader.Error() != 0)
		return std::string("cannot read the viewer's pictures: ") + std::strerror(reader.Error());
	if (!line.empty())
		return "the viewer's pictures end in the middle of one";
	return {};
}

// The flag failed is what tells the outcome; the returned text may be empty even on failure.
std::string DrawPicturesWithViewer(const std::vector<WindowReading>& charts,
	const std::string& directory, int32 width, int32 height, bool* failed)
{
	*failed = false;
	const std::string program = viewer_program();
	if (!executable(program)) {
		*failed = true;
		return std::string("--png draws the charts with the viewer, which is not installed: "
						   "install the package ")
			+ kViewerPackage;
	}
	char* arguments[]
		= {const_cast<char*>(kViewerName), const_cast<char*>(kReportPicturesOption), nullptr};

	// Offscreen unless the caller chose a platform; without a runtime
	// directory (cron, root) one of its own, for which Qt would otherwise
	// warn on standard error.
	std::vector<char*> environment;
	const char* platform = std::getenv("QT_QPA_PLATFORM");
	const char* runtime = std::getenv("XDG_RUNTIME_DIR");
	const bool choosePlatform = platform == nullptr || platform[0] == '\0';
	const bool makeRuntime = runtime == nullptr || runtime[0] == '\0';
	for (char** variable = environ; *variable != nullptr; variable++) {
		// An empty variable counts as not set, and its entry is dropped so that the one added
		// below is not a second of the same name.
		const std::string_view entry(*variable);
		if ((choosePlatform && entry.starts_with("QT_QPA_PLATFORM="))
			|| (makeRuntime && entry.starts_with("XDG_RUNTIME_DIR=")))
			continue;
		environment.push_back(*variable);
	}
	// environment holds bare pointers into this string and runtimeEntry, so both must live
	// unchanged until the viewer is started.
	std::string platformEntry = "QT_QPA_PLATFORM=offscreen";
	if (choosePlatform)
		environment.push_back(platformEntry.data());
	std::string runtimeDirectory;
	std::string runtimeEntry;
	if (makeRuntime) {
		const char* tmp = std::getenv("TMPDIR");
		runtimeDirectory = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp")
			+ "/uptraq-report-XXXXXX";
		if (!temporary_files::MakeDirectory(&runtimeDirectory)) {
			*failed = true;
			return std::string("cannot make a runtime directory for the viewer: ")
				+ std::strerror(errno);
		}
		runtimeEntry = "XDG_RUNTIME_DIR=" + runtimeDirectory;
		environment.push_back(runtimeEntry.data());
	}
	// The list of variables has to end in a null pointer, as environ does.
	environment.push_back(nullptr);
	// Removed once the viewer has drawn, whatever it left there.
	struct RemoveWhenDone {
		const std::string& directory;
		~RemoveWhenDone()
		{
			// Empty when the caller has a runtime directory, which is not the report's to remove.
			if (directory.empty())
				return;
			std::error_code ignored;
			std::filesystem::remove_all(directory, ignored);
			temporary_files::Forget(directory);
		}
	} removeRuntime{runtimeDirectory};

	// The charts go in on one pipe, the pictures come back on the other.
	int request[2];
	int pictures[2];
	// Close on exec keeps the viewer from inheriting the report's own pipe ends; with a copy of
	// the request's write end open in it, the request would never come to an end.
	if (pipe2(request, O_CLOEXEC) != 0) {
		*failed = true;
		return std::string("cannot make a pipe to the viewer: ") + std::strerror(errno);
	}
	if (pipe2(pictures, O_CLOEXEC) != 0) {
		*failed = true;
		const std::string reason
			= std::string("cannot make a pipe to the viewer: ") + std::strerror(errno);
		close(request[0]);
		close(request[1]);
		return reason;
	}
	const int pid = temporary_files::SpawnChild(program.c_str(), arguments, environment.data(),
		request[0], pictures[1]);
	// Kept at once, because the closes below may change errno.
	const int spawnError = errno;
	close_if_open(&request[0]);
	// While the report held this write end itself, reading the pictures would never reach the end.
	close_if_open(&pictures[1]);
	if (pid < 0) {
		close_if_open(&request[1]);
		close_if_open(&pictures[0]);
		*failed = true;
		return "cannot run " + program + ": " + std::strerror(spawnError);
	}
	// The viewer reads the whole request before it draws, so the request is
	// written whole before a picture is read. A viewer that ended early is
	// told by its status below.
	const std::string text = EncodePictureRequest({width, height, charts});
	const bool handed = kit::write_all(request[1], text.data(), text.size());
	const int handError = errno;
	// Closing the write end marks the end of the request for the viewer.
	close_if_open(&request[1]);
	// If the request was not handed over, no pictures are read and the reason stays empty, so that
	// the exit status is looked at first.
	std::string reason = handed ? SavePictureFrames(pictures[0], charts, directory) : "";
	// A picture the report could not write ends the viewer's drawing.
	if (!reason.empty())
		kill(pid, SIGTERM);
	// Closed before the wait: a viewer still writing then gets a broken pipe instead of blocking
	// on a full one while the report waits for it.
	close_if_open(&pictures[0]);
	int status = 0;
	while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
	}
	temporary_files::ForgetChild(pid);
	// Comes before the status, since a viewer ended by the SIGTERM above would otherwise be
	// reported by its signal and the real reason lost.
	if (!reason.empty()) {
		*failed = true;
		return reason;
	}
	if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
		// A viewer that exits with 0 without having taken the whole request has not drawn what was
		// asked.
		if (handed)
			return {};
		*failed = true;
		return std::string("cannot hand the charts to the viewer: ") + std::strerror(handError);
	}
	*failed = true;
	// A viewer that exits with another status gives an empty text with failed set, so the caller
	// must go by failed.
	if (WIFEXITED(status))
		return {};
	return program + " ended by signal " + std::to_string(WTERMSIG(status));
}
