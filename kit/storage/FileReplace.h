// Writing a whole file: the one way every program saves one (settings,
// state, reports, pictures, the metrics textfile, a rewritten log). Not part
// of the application API: a kit helper.
//
// What the path leads to decides what is done, in this order:
//
// 1. Symbolic links at the path's leaf are followed one at a time (at most
//    8), each only when it belongs to the caller or to root. A link of any
//    other user is refused (B_PERMISSION_DENIED): whoever may put a link in
//    a shared directory must not choose where the bytes go. Directories on
//    the way are resolved as for any open.
// 2. A descriptor of this process ("/dev/stdout", "/dev/fd/N",
//    "/proc/self/fd/N", reached directly or through links) is written into
//    where it stands, as a shell writes "cat > /dev/stdout": a pipe, a
//    terminal, a socket or a file opened for the process.
// 3. What the path then names:
//    - nothing: a new file is made, with newMode less the umask;
//    - a regular file: it is replaced as a whole. The bytes go to a new file
//      in the same directory (".NAME." and 12 random letters, made
//      exclusively, never through a link) which is forced to the disk and
//      renamed over NAME, and the directory is forced to the disk. A reader,
//      a kill or a power loss finds the old contents or the new, whole. The
//      file keeps its permission bits (and its owner and group where the
//      rules ask);
//    - a character device or a FIFO: written into directly, as "cat > PATH"
//      would (a FIFO waits for its reader); nothing is replaced or synced;
//    - a directory (B_IS_A_DIRECTORY), a socket or a block device
//      (B_BAD_TYPE): refused, nothing written.
// 4. Running as root, a file, device or FIFO at the end that belongs to
//    another user is refused (B_PERMISSION_DENIED): root neither takes over
//    nor feeds another user's file by a name that user may have set up.
//
// That is for a file the user names (WriteTo::Output). Two kinds of path
// are the program's own and get less:
// - WriteTo::OwnFile (settings): links are followed as in 1 and 4, but only
//   a regular file or nothing may lie at the end. A FIFO, device or socket
//   at the path itself is replaced like a regular file, being only the
//   program's own name; one reached through a link is refused (B_BAD_TYPE),
//   as a node elsewhere is never replaced nor fed the program's bytes.
// - WriteTo::OwnEntry (the metrics textfile, the daemon's state, a log
//   rewritten): the entry at path is replaced whatever it is (a link, a
//   FIFO, a device node), never followed or opened; only a directory there
//   is refused.
//
// On any failure nothing is left beside the file and the file is as it was.
// SIGTERM, SIGINT and SIGHUP wait in the writer's thread from the
// temporary's creation until the writer is destroyed, so that a program
// they end at once leaves no temporary; only SIGKILL or a power loss
// leaves one. A program that takes those signals on another thread keeps
// the temporary's name with rules.keepTemporary for removal there.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "SupportDefs.h"

namespace kit {

enum class WriteTo { Output, OwnFile, OwnEntry };

struct WriteRules {
	WriteTo kind = WriteTo::Output;
	// The permission bits of a new file, before the umask.
	uint32 newMode = 0666;
	// The file gets newMode exactly, whatever the umask or the mode it had
	// (a file another program's user must read).
	bool exactMode = false;
	// A replaced file keeps its owner and group (needs the right to chown
	// where they are not the caller's).
	bool keepOwner = false;
	// When given, the new file's access and modification times.
	const std::timespec* times = nullptr;
	// Takes the writer's lock (flock) on the new file before the rename; it
	// is held until the FileWriter is destroyed.
	bool lockNewFile = false;
	// Where given, makes the temporary file at path by calling create (which
	// answers its descriptor, or -1 with errno set) and keeps path for
	// removal on a signal in the same step, so that no signal can come
	// between the file's making and its keeping. Answers what create did.
	std::function<int(const char* path, const std::function<int()>& create)> keepTemporary;
	// Told the kept temporary's path once it is renamed or removed.
	std::function<void(const char* path)> forgetTemporary;
};

// One file written whole: Open, Write as often as needed, Commit. A writer
// destroyed before its Commit removes its temporary file, leaving the file
// as it was.
class FileWriter {
public:
	FileWriter() = default;
	~FileWriter();
	FileWriter(const FileWriter&) = delete;
	FileWriter& operator=(const FileWriter&) = delete;

	// Decides what the path leads to (see above) and opens what is written
	// to: a new temporary file, or the device, FIFO or descriptor itself.
	status_t Open(const char* path, const WriteRules& rules = {});
	status_t Write(const void* data, size_t size);
	// Makes the written bytes the file's: syncs, renames, syncs the
	// directory. For a device or descriptor, only checks the writes went.
	status_t Commit();
	// The last failure in words, naming the path: "cannot write PATH: ...".
	const std::string& Reason() const { return fReason; }

private:
	status_t Fail(status_t status, const std::string& why);
	status_t FailErrno(const char* step);
	void Discard();

	WriteRules fRules;
	std::string fPath;      // as the caller named it
	std::string fLeaf;      // the entry replaced, in fDirectory
	std::string fTemporary; // its temporary, in fDirectory
	std::string fTemporaryPath;
	int fDirectory = -1;
	int fFd = -1;
	bool fDirect = false;
	bool fHoldsSignals = false;
	bool fExisted = false;
	uint32 fOldMode = 0;
	uint32 fOldOwner = 0;
	uint32 fOldGroup = 0;
	std::string fReason;
};

// Writes the size bytes at data to path in one FileWriter. Answers B_OK or
// the status of the step that failed (B_BAD_VALUE for a null or empty path),
// and puts the failure in words into *reason when it is given.
status_t write_file(const char* path, const void* data, size_t size, const WriteRules& rules = {},
	std::string* reason = nullptr);

// Forces the directory's entries to the disk, so that a file just made or
// renamed in it lasts a power loss.
status_t sync_directory(const std::string& directory);

// Writes all size bytes to the descriptor fd, going on after a signal or a
// short write; false with errno set (EIO when nothing more is taken).
bool write_all(int fd, const void* data, size_t size);
// The directory part of path: "." for a bare name, "/" for "/name".
std::string directory_of(const std::string& path);
// The last part of path, after its last "/" (all of it when it has none).
std::string leaf_of(const std::string& path);
// The system's words for an errno value.
std::string errno_text(int error);

} // namespace kit
