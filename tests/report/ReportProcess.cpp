/*
 * Starts a program with posix_spawn and hands back its exit status and captured output. File
 * actions point the child's standard streams at /dev/null and at files, so a large output cannot
 * block on a full pipe while the parent waits. The files are read after the child has ended and
 * before their temporary directory goes out of scope.
 */
#include "ReportProcess.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"

extern char** environ;

namespace {

std::vector<std::string> merged_environment(const std::vector<std::string>& extra)
{
	std::vector<std::string> merged;
	for (char** entry = environ; *entry != nullptr; entry++) {
		const std::string text = *entry;
		const std::string name = text.substr(0, text.find('='));
		// The equals sign is part of the comparison, so an extra TZ=UTC replaces TZ but leaves
		// TZDIR alone.
		const bool overridden
			= std::any_of(extra.begin(), extra.end(), [&name](const std::string& e) {
				  return e.compare(0, name.size() + 1, name + "=") == 0;
			  });
		if (!overridden)
			merged.push_back(text);
	}
	merged.insert(merged.end(), extra.begin(), extra.end());
	return merged;
}

// The pointers lead into texts, so texts must outlive them and stay unchanged; the closing null
// ends the array as posix_spawn expects.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
	std::vector<char*> result;
	for (std::string& text : texts)
		result.push_back(text.data());
	result.push_back(nullptr);
	return result;
}

} // namespace

ReportRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
	const std::vector<std::string>& extra, const std::string& stdoutPath)
{
	TempDir dir;
	const std::string outPath = dir.File("out");
	const std::string errPath = dir.File("err");
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
		stdoutPath.empty() ? outPath.c_str() : stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
		0600);
	posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
		O_WRONLY | O_CREAT | O_TRUNC, 0600);

	std::vector<std::string> argv = {program};
	argv.insert(argv.end(), arguments.begin(), arguments.end());
	std::vector<std::string> envp = merged_environment(extra);
	std::vector<char*> argvPointers = pointers(argv);
	std::vector<char*> envpPointers = pointers(envp);

	ReportRun run;
	pid_t pid = -1;
	if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argvPointers.data(),
			envpPointers.data())
		== 0) {
		int status = 0;
		// A signal caught by the parent can interrupt waitpid, which is then repeated.
		while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
		}
		// As in a shell, a child killed by SIGTERM (15) gives 143. When the spawn fails, status
		// keeps its initial -1.
		run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	}
	posix_spawn_file_actions_destroy(&actions);
	const std::vector<uint8> out = ReadBytes(outPath);
	const std::vector<uint8> err = ReadBytes(errPath);
	run.out.assign(out.begin(), out.end());
	run.err.assign(err.begin(), err.end());
	return run;
}

int LineCount(const std::string& text)
{
	return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}
