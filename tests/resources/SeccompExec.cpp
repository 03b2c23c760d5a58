// Runs a program under a system-call filter like the one systemd builds
// from the unit's SystemCallFilter=, SystemCallArchitectures=native,
// RestrictAddressFamilies=AF_UNIX and MemoryDenyWriteExecute=yes, so that a
// test can run the daemon under its service's filter where systemd does not
// run.
//
//   seccomp_exec ALLOWED PROGRAM [ARGUMENT...]
//
// ALLOWED holds the numbers of the allowed system calls. Any other call, a
// call of another architecture, a socket of another family than AF_UNIX, or
// memory mapped writable and executable at once kills the process (systemd
// would fail the call with EPERM; a test wants to see it).
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

#if defined(__x86_64__)
const unsigned kNativeArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
const unsigned kNativeArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "seccomp_exec knows x86-64 and AArch64 only"
#endif

const unsigned kKill = SECCOMP_RET_KILL_PROCESS;
const unsigned kAllow = SECCOMP_RET_ALLOW;

sock_filter load(size_t offset)
{
	return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<unsigned>(offset));
}

sock_filter give(unsigned action)
{
	return BPF_STMT(BPF_RET | BPF_K, action);
}

// What a call of number nr may do: every call is allowed, but for the
// families of sockets and the protection of memory.
std::vector<sock_filter> rule(long nr)
{
	const size_t firstArgument = offsetof(seccomp_data, args[0]);
	const size_t thirdArgument = offsetof(seccomp_data, args[2]);
	if (nr == SYS_socket || nr == SYS_socketpair) {
		return {load(firstArgument), BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_UNIX, 0, 1),
			give(kAllow), give(kKill)};
	}
	if (nr == SYS_mmap || nr == SYS_mprotect || nr == SYS_pkey_mprotect) {
		const unsigned writeExecute = PROT_WRITE | PROT_EXEC;
		return {load(thirdArgument), BPF_STMT(BPF_ALU | BPF_AND | BPF_K, writeExecute),
			BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, writeExecute, 0, 1), give(kKill), give(kAllow)};
	}
	return {give(kAllow)};
}

std::vector<sock_filter> build(const std::vector<long>& allowed)
{
	std::vector<sock_filter> program = {
		load(offsetof(seccomp_data, arch)),
		BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kNativeArchitecture, 1, 0),
		give(kKill),
		load(offsetof(seccomp_data, nr)),
	};
#if defined(__x86_64__)
	// The x32 calls carry this bit on the same architecture.
	program.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000, 0, 1));
	program.push_back(give(kKill));
#endif
	for (long nr : allowed) {
		std::vector<sock_filter> body = rule(nr);
		program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(nr), 0,
			static_cast<unsigned char>(body.size())));
		program.insert(program.end(), body.begin(), body.end());
		// The rule has loaded an argument: load the number again.
		if (body.size() > 1)
			program.push_back(load(offsetof(seccomp_data, nr)));
	}
	program.push_back(give(kKill));
	return program;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc < 3) {
		std::fprintf(stderr, "usage: seccomp_exec ALLOWED PROGRAM [ARGUMENT...]\n");
		return 2;
	}
	std::ifstream list(argv[1]);
	std::vector<long> allowed;
	for (long nr; list >> nr;)
		allowed.push_back(nr);
	if (allowed.empty()) {
		std::fprintf(stderr, "seccomp_exec: no system calls in %s\n", argv[1]);
		return 2;
	}
	std::vector<sock_filter> program = build(allowed);
	sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
	if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0
		|| syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) != 0) {
		std::fprintf(stderr, "seccomp_exec: cannot install the filter: %s\n", std::strerror(errno));
		return 2;
	}
	execv(argv[2], argv + 2);
	std::fprintf(stderr, "seccomp_exec: cannot run %s: %s\n", argv[2], std::strerror(errno));
	return 127;
}
