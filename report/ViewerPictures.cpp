/*
 * Draws the chart pictures by running the viewer as a child process. DrawPicturesWithViewer finds
 * the program, builds its arguments and environment, starts it through temporary_files so that a
 * termination signal reaches it too, and waits for its end. The result is a message together with
 * the failed flag: an empty message with failed set means that the viewer ran and exited with a
 * nonzero status, while the other failures come with a text.
 */
#include "ViewerPictures.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <string_view>
#include <vector>

#include "TemporaryFiles.h"

extern char** environ;

namespace {

const char kViewerName[] = "uptraq";
const char kViewerPackage[] = "uptraq";

bool executable(const std::string& path)
{
	return !path.empty() && access(path.c_str(), X_OK) == 0;
}

// A UPTRAQ_VIEWER that is set and not empty wins without a fallback; next comes an executable
// beside this program, then the install directory. The caller checks that the result can be
// executed.
std::string viewer_program()
{
	if (const char* chosen = std::getenv("UPTRAQ_VIEWER"); chosen != nullptr && chosen[0] != '\0')
		return chosen;
	char self[PATH_MAX];
	// readlink adds no terminating zero, so the string is built from the length it returns.
	const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
	if (length > 0) {
		std::string beside(self, static_cast<size_t>(length));
		beside = beside.substr(0, beside.rfind('/') + 1) + kViewerName;
		if (executable(beside))
			return beside;
	}
	return std::string(UPTRAQ_INSTALL_BINDIR) + "/" + kViewerName;
}

} // namespace

std::string DrawPicturesWithViewer(int argc, char** argv, int64 now, bool* failed)
{
	*failed = false;
	const std::string program = viewer_program();
	if (!executable(program)) {
		*failed = true;
		return std::string("--png draws the charts with the viewer, which is not installed: "
			"install the package ") + kViewerPackage;
	}
	// The vectors hold bare pointers, so the strings behind them, here and below, must stay alive
	// and unchanged until SpawnChild has returned.
	std::string present = std::to_string(now);
	std::vector<char*> arguments = {const_cast<char*>(kViewerName),
		const_cast<char*>(kReportPicturesOption), present.data()};
	for (int i = 1; i < argc; i++)
		arguments.push_back(argv[i]);
	arguments.push_back(nullptr);

	// Offscreen unless the caller chose a platform; without a runtime
	// directory (cron, root) one of its own, for which Qt would otherwise
	// warn on standard error.
	std::vector<char*> environment;
	const char* platform = std::getenv("QT_QPA_PLATFORM");
	const char* runtime = std::getenv("XDG_RUNTIME_DIR");
	const bool choosePlatform = platform == nullptr || platform[0] == '\0';
	const bool makeRuntime = runtime == nullptr || runtime[0] == '\0';
	for (char** variable = environ; *variable != nullptr; variable++) {
		const std::string_view entry(*variable);
		// A variable that is set but empty is left out, so that the entry added below is not a
		// second one of the same name.
		if ((choosePlatform && entry.starts_with("QT_QPA_PLATFORM="))
			|| (makeRuntime && entry.starts_with("XDG_RUNTIME_DIR=")))
			continue;
		environment.push_back(*variable);
	}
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
		// Built only now, because MakeDirectory has replaced the XXXXXX in runtimeDirectory with
		// the real name.
		runtimeEntry = "XDG_RUNTIME_DIR=" + runtimeDirectory;
		environment.push_back(runtimeEntry.data());
	}
	environment.push_back(nullptr);
	// Removed once the viewer has drawn, whatever it left there.
	struct RemoveWhenDone {
		const std::string& directory;
		~RemoveWhenDone()
		{
			if (directory.empty())
				return;
			std::error_code ignored;
			std::filesystem::remove_all(directory, ignored);
			// Forgotten only after the removal, so that a signal arriving meanwhile still finds
			// the path listed.
			temporary_files::Forget(directory);
		}
	} removeRuntime{runtimeDirectory};

	const int pid = temporary_files::SpawnChild(program.c_str(), arguments.data(), environment.data());
	if (pid < 0) {
		*failed = true;
		return "cannot run " + program + ": " + std::strerror(errno);
	}
	int status = 0;
	while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
	}
	// Once waited for, the pid may be given to another process, so it must leave the list of those
	// to be signalled.
	temporary_files::ForgetChild(pid);
	if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
		return {};
	*failed = true;
	if (WIFEXITED(status))
		return {};
	return program + " ended by signal " + std::to_string(WTERMSIG(status));
}
