// The files and directories a program makes for one run only (the
// report's pictures' runtime directory, a file's temporary before its
// rename, an import's kept log before its rename). They are removed when
// the run ends, also when a termination signal ends it.
#pragma once

#include <FileReplace.h>
#include <functional>
#include <string>

namespace temporary_files {

// Forgets path: its owner removed it or gave it its final name.
void Forget(const std::string& path);
// Makes the file or directory at path by calling create (which answers a
// descriptor or 0, or -1 with errno set) and keeps path for removal in the
// same step: a signal finds it kept from the moment it exists. The latest
// kept is removed first, so that a directory goes after what it holds.
int Make(const std::string& path, const std::function<int()>& create);
// Makes the file of pattern ("...XXXXXX", which it completes) as mkostemp
// does, kept for removal from the moment it exists. Answers its descriptor
// (close-on-exec), or -1 with errno set.
int MakeFile(std::string* pattern);
// The same for a directory, as mkdtemp makes it; false with errno set.
bool MakeDirectory(std::string* pattern);
// Starts program with argv and the environment envp (posix_spawn) as a
// child that ends with the run: a termination signal is passed on to it,
// and waited for, before the files go. input and output, unless -1, become
// its standard input and output. Answers its pid, or -1 with errno set.
// Forget it once it is waited for.
int SpawnChild(const char* program, char* const argv[], char* const envp[], int input = -1,
	int output = -1);
void ForgetChild(int pid);

// From now on SIGINT, SIGTERM and SIGHUP end the process promptly, with exit
// status 128 + the signal, after removing what was added. Call it before any
// other thread starts: it blocks the signals for every thread and waits for
// them on a thread of its own. A signal that comes as the run ends normally
// (exit or a return from main) ends it the same way.
void EndOnTerminationSignals();

// Sets rules' hooks (kit::WriteRules::keepTemporary, forgetTemporary) to
// keep a writer's temporary file for removal on a signal.
void KeepTemporaries(kit::WriteRules* rules);

} // namespace temporary_files
