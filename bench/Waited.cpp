// Runs a command and writes to the file REPORT how long it ran and what it
// cost, as the blocking wait4() of its parent finds it: one line
// "NANOSECONDS PEAK_RSS_KIB USER_MICROSECONDS SYSTEM_MICROSECONDS". Its
// exit status is the command's.
//
// The benchmarks run every timed command through it rather than straight
// from Python: the kernel counts a child's peak RSS from before its exec
// too, so a child of the Python interpreter would report the interpreter's
// 10 MB. This program is linked statically and has no such weight.
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
	if (argc < 3) {
		fputs("usage: waited REPORT COMMAND [ARGUMENT...]\n", stderr);
		return 2;
	}
	timespec begin{};
	clock_gettime(CLOCK_MONOTONIC, &begin);
	const pid_t child = fork();
	if (child < 0) {
		perror("fork");
		return 2;
	}
	if (child == 0) {
		execvp(argv[2], argv + 2);
		perror(argv[2]);
		_exit(127);
	}
	int status = 0;
	rusage usage{};
	if (wait4(child, &status, 0, &usage) != child) {
		perror("wait4");
		return 2;
	}
	timespec end{};
	clock_gettime(CLOCK_MONOTONIC, &end);
	const long long elapsed
		= (end.tv_sec - begin.tv_sec) * 1000000000LL + (end.tv_nsec - begin.tv_nsec);
	FILE* report = fopen(argv[1], "w");
	if (report == nullptr) {
		perror(argv[1]);
		return 2;
	}
	fprintf(report, "%lld %ld %ld %ld\n", elapsed, usage.ru_maxrss,
		usage.ru_utime.tv_sec * 1000000L + usage.ru_utime.tv_usec,
		usage.ru_stime.tv_sec * 1000000L + usage.ru_stime.tv_usec);
	fclose(report);
	return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
