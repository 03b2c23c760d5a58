/*
 * Runs a child process and gathers what it prints through two pipes, one for each output stream.
 * RunCommand makes the pipes, spawns the child on their write ends and closes its own copies of
 * those. It then has collect read both pipes to their end, and reaps the child only after that, so
 * a child with much to print is never left blocked on a full pipe.
 */
#include "Command.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Reads both pipes until both are closed, so that neither fills up while the
// other is waited on.
void collect(int outFd, int errFd, std::string* out, std::string* err)
{
	pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
	std::string* sinks[2] = {out, err};
	int open = 2;
	char chunk[65536];
	while (open > 0) {
		if (poll(fds, 2, -1) < 0) {
			if (errno == EINTR)
				continue;
			break;
		}
		for (int i = 0; i < 2; i++) {
			if (fds[i].fd < 0 || fds[i].revents == 0)
				continue;
			ssize_t got = read(fds[i].fd, chunk, sizeof chunk);
			if (got > 0) {
				sinks[i]->append(chunk, static_cast<size_t>(got));
			} else if (got == 0 || errno != EINTR) {
				// poll skips a negative descriptor and sets its revents to 0, so a finished pipe
				// is not read again.
				fds[i].fd = -1;
				open--;
			}
		}
	}
}

} // namespace

CommandResult RunCommand(const std::vector<std::string>& argv)
{
	CommandResult result;
	int outPipe[2];
	int errPipe[2];
	if (pipe2(outPipe, O_CLOEXEC) != 0)
		return result;
	if (pipe2(errPipe, O_CLOEXEC) != 0) {
		close(outPipe[0]);
		close(outPipe[1]);
		return result;
	}

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
	// The copies made as 1 and 2 stay open in the program; the pipes' own descriptors close on
	// exec.
	posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
	posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
	std::vector<char*> args;
	for (const std::string& arg : argv)
		args.push_back(const_cast<char*>(arg.c_str()));
	args.push_back(nullptr);
	pid_t pid = -1;
	const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	// While the parent holds a write end, collect would never see the end of that pipe.
	close(outPipe[1]);
	close(errPipe[1]);
	if (spawned == 0)
		collect(outPipe[0], errPipe[0], &result.out, &result.err);
	close(outPipe[0]);
	close(errPipe[0]);
	if (spawned != 0) {
		// glibc reports a program that cannot be executed here.
		result.err = std::strerror(spawned);
		return result;
	}

	int status = 0;
	while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
	}
	result.started = true;
	// A child killed by signal 9 gives 137.
	result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	return result;
}
