// Writing a whole file: what each kind of target gets, and that nothing is
// left beside it when a step fails.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "FileReplace.h"
#include "TempDir.h"

namespace {

// Calls kit::write_file on real files, links, devices, sockets and pipes in temporary directories,
// then checks the status, the bytes and what kind of entry remains. The rules passed in decide how
// a target is treated: the defaults serve a path the user names, OwnEntry replaces the entry
// itself, and OwnFile follows a link but refuses to feed a node behind it. Directory listings
// taken afterwards reveal a leftover temporary. Cases that need devices or foreign owners are
// skipped without root, and the failed-rename test talks to its callback through globals.
const std::vector<uint8> kNew = {1, 2, 3, 4, 5};
const std::vector<uint8> kOld = {9, 9, 9};
const uid_t kOtherUser = 1000;

struct stat LinkStatus(const std::string& path)
{
	struct stat info {};
	EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
	return info;
}

mode_t ModeOf(const std::string& path)
{
	// The mask drops the file type bits and keeps the permissions with the setuid, setgid and
	// sticky bits.
	return LinkStatus(path).st_mode & 07777;
}

status_t Write(const std::string& path, const kit::WriteRules& rules = {})
{
	return kit::write_file(path.c_str(), kNew.data(), kNew.size(), rules);
}

void MakeSocket(const std::string& path)
{
	const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
	sockaddr_un address{};
	address.sun_family = AF_UNIX;
	// Strictly less, because copy adds no terminator: the path needs at least one byte of the
	// zeroed array after it.
	ASSERT_LT(path.size(), sizeof address.sun_path);
	path.copy(address.sun_path, path.size());
	ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
	// Closing the descriptor leaves the socket's entry in the directory, which is what the test
	// needs.
	close(fd);
}

// "out" -> "l1" -> ... -> "l<links-1>" -> "end", a file holding kOld.
void MakeLinkChain(const TempDir& dir, int links)
{
	WriteBytes(dir.File("end"), kOld);
	for (int i = 0; i < links; i++) {
		const std::string name = i == 0 ? "out" : "l" + std::to_string(i);
		const std::string target = i == links - 1 ? "end" : "l" + std::to_string(i + 1);
		symlink(target.c_str(), dir.File(name).c_str());
	}
}

// What becomes of each kind of target that a user names. Each row: how the
// directory is set up, what the writer answers, and what must hold after.
TEST(FileWrite, EachKindOfTargetGetsWhatItsKindAllows)
{
	const bool root = geteuid() == 0;
	struct Case {
		const char* name;
		void (*setUp)(const TempDir& dir);
		status_t status;
		void (*check)(const TempDir& dir);
		bool needsRoot;
	} cases[] = {
		{"nothing there: a new file, 0666 less the umask", [](const TempDir&) {}, B_OK,
			[](const TempDir& dir) {
				EXPECT_EQ(ReadBytes(dir.File("out")), kNew);
				EXPECT_EQ(ModeOf(dir.File("out")), 0644u);
			},
			false},
		{"a regular file: replaced by a new file that keeps its mode",
			[](const TempDir& dir) {
				WriteBytes(dir.File("out"), std::vector<uint8>(300, 0xab));
				chmod(dir.File("out").c_str(), 0604);
				link(dir.File("out").c_str(), dir.File("old inode").c_str());
			},
			B_OK,
			[](const TempDir& dir) {
				EXPECT_EQ(ReadBytes(dir.File("out")), kNew);
				EXPECT_EQ(ModeOf(dir.File("out")), 0604u);
				EXPECT_EQ(ReadBytes(dir.File("old inode")).size(), 300u) << "written in place";
			},
			false},
		{"the caller's link: what it points to is replaced, the link stays",
			[](const TempDir& dir) {
				mkdir(dir.File("kept").c_str(), 0755);
				WriteBytes(dir.File("kept/out"), kOld);
				symlink("kept/out", dir.File("out").c_str());
			},
			B_OK,
			[](const TempDir& dir) {
				EXPECT_TRUE(S_ISLNK(LinkStatus(dir.File("out")).st_mode));
				EXPECT_EQ(ReadBytes(dir.File("kept/out")), kNew);
				EXPECT_EQ(DirectoryEntries(dir.File("kept")), std::vector<std::string>{"out"});
			},
			false},
		{"a link to a character device: written into, the node stays a device",
			[](const TempDir& dir) {
				mknod(dir.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3));
				symlink("null", dir.File("out").c_str());
			},
			B_OK,
			[](const TempDir& dir) {
				EXPECT_TRUE(S_ISLNK(LinkStatus(dir.File("out")).st_mode));
				EXPECT_TRUE(S_ISCHR(LinkStatus(dir.File("null")).st_mode));
			},
			true},
		{"a directory: refused, untouched",
			[](const TempDir& dir) {
				mkdir(dir.File("out").c_str(), 0755);
				WriteBytes(dir.File("out/inside"), kOld);
			},
			B_IS_A_DIRECTORY,
			[](const TempDir& dir) { EXPECT_EQ(ReadBytes(dir.File("out/inside")), kOld); }, false},
		{"a socket: refused, untouched", [](const TempDir& dir) { MakeSocket(dir.File("out")); },
			B_BAD_TYPE,
			[](const TempDir& dir) { EXPECT_TRUE(S_ISSOCK(LinkStatus(dir.File("out")).st_mode)); },
			false},
		{"another user's link: not followed, its target untouched",
			[](const TempDir& dir) {
				WriteBytes(dir.File("precious"), kOld);
				symlink("precious", dir.File("out").c_str());
				lchown(dir.File("out").c_str(), kOtherUser, kOtherUser);
			},
			B_PERMISSION_DENIED,
			[](const TempDir& dir) { EXPECT_EQ(ReadBytes(dir.File("precious")), kOld); }, true},
		{"as root, another user's file: refused, untouched",
			[](const TempDir& dir) {
				WriteBytes(dir.File("out"), kOld);
				chown(dir.File("out").c_str(), kOtherUser, kOtherUser);
			},
			B_PERMISSION_DENIED,
			[](const TempDir& dir) {
				EXPECT_EQ(ReadBytes(dir.File("out")), kOld);
				EXPECT_EQ(LinkStatus(dir.File("out")).st_uid, kOtherUser);
			},
			true},
		{"as root, another user's device node: refused, still a device",
			[](const TempDir& dir) {
				mknod(dir.File("out").c_str(), S_IFCHR | 0666, makedev(1, 3));
				chown(dir.File("out").c_str(), kOtherUser, kOtherUser);
			},
			B_PERMISSION_DENIED,
			[](const TempDir& dir) { EXPECT_TRUE(S_ISCHR(LinkStatus(dir.File("out")).st_mode)); },
			true},
		{"a chain of 8 links: followed to the file at its end",
			[](const TempDir& dir) { MakeLinkChain(dir, 8); }, B_OK,
			[](const TempDir& dir) {
				EXPECT_EQ(ReadBytes(dir.File("end")), kNew);
				EXPECT_TRUE(S_ISLNK(LinkStatus(dir.File("l7")).st_mode));
			},
			false},
		{"a chain of 9 links: refused, its file untouched",
			[](const TempDir& dir) { MakeLinkChain(dir, 9); }, B_LINK_LIMIT,
			[](const TempDir& dir) { EXPECT_EQ(ReadBytes(dir.File("end")), kOld); }, false},
	};
	const mode_t previous = umask(022);
	for (const Case& c : cases) {
		if (c.needsRoot && !root)
			continue;
		TempDir dir;
		c.setUp(dir);
		const std::vector<std::string> before = DirectoryEntries(dir.Path());
		EXPECT_EQ(Write(dir.File("out")), c.status) << c.name;
		c.check(dir);
		std::vector<std::string> after = DirectoryEntries(dir.Path());
		std::vector<std::string> expected = before;
		if (before.empty() && c.status == B_OK)
			expected = {"out"};
		std::sort(after.begin(), after.end());
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(after, expected) << c.name << ": nothing else is left";
	}
	umask(previous);
}

TEST(FileWrite, AFifoTheCallerNamesIsWrittenIntoAsCatWould)
{
	TempDir dir;
	ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
	std::vector<uint8> got;
	// Opening a FIFO for writing waits for a reader, so the reader needs a thread of its own. Its
	// loop ends when the writer closes its end and read returns 0.
	std::thread reader([&] {
		const int fd = open(dir.File("fifo").c_str(), O_RDONLY);
		uint8 byte;
		while (read(fd, &byte, 1) == 1)
			got.push_back(byte);
		close(fd);
	});
	EXPECT_EQ(Write(dir.File("fifo")), B_OK);
	// The join comes before got is looked at, since the thread fills it without a lock.
	reader.join();
	EXPECT_EQ(got, kNew);
	EXPECT_TRUE(S_ISFIFO(LinkStatus(dir.File("fifo")).st_mode));
}

// "/dev/stdout" is root's link to /proc/self/fd/1, which leads to a pipe
// that readlink cannot name: the descriptor itself is written.
TEST(FileWrite, AnOwnDescriptorIsWrittenWhereItStands)
{
	TempDir dir;
	for (const char* form : {"/dev/fd/", "/proc/self/fd/", "link to /dev/fd/"}) {
		int pipeEnds[2];
		ASSERT_EQ(pipe(pipeEnds), 0);
		std::string path = std::string(form) + std::to_string(pipeEnds[1]);
		if (path.rfind("link", 0) == 0) {
			const std::string link = dir.File("out");
			unlink(link.c_str());
			// Dropping the 8 characters of "link to " leaves the /dev/fd path, which becomes the
			// link's target. The earlier unlink clears the name in case it is taken.
			ASSERT_EQ(symlink(path.substr(8).c_str(), link.c_str()), 0);
			path = link;
		}
		EXPECT_EQ(Write(path), B_OK) << form;
		// With the write end closed, a writer that wrote nothing shows up as an empty read and not
		// as a hang.
		close(pipeEnds[1]);
		// Room for more than the five bytes expected, so surplus output would show.
		std::vector<uint8> got(16);
		const ssize_t length = read(pipeEnds[0], got.data(), got.size());
		got.resize(length > 0 ? static_cast<size_t>(length) : 0);
		close(pipeEnds[0]);
		EXPECT_EQ(got, kNew) << form;
	}
}

// The descriptor folders themselves name no descriptor: "/dev/fd/" is no
// descriptor 0.
TEST(FileWrite, ADescriptorFolderWithoutANumberIsADirectory)
{
	for (const char* path : {"/dev/fd/", "/proc/self/fd/"})
		EXPECT_EQ(Write(path), B_IS_A_DIRECTORY) << path;
}

// Given someone who puts a file at the temporary's name just before it is
// made (a hard link to a file of the caller's, or one readable by all): the
// writer never opens what it did not make, takes another name, and makes
// its temporary with the old file's permissions from the first byte.
std::string gVictim;
mode_t gTemporaryMode = 0;
int PlantAtTheFirstName(const char* path, const std::function<int()>& create)
{
	static bool planted = false;
	if (!planted) {
		planted = true;
		EXPECT_EQ(link(gVictim.c_str(), path), 0);
	}
	const int fd = create();
	struct stat info {};
	if (fd >= 0 && fstat(fd, &info) == 0)
		gTemporaryMode = info.st_mode & 07777;
	return fd;
}

TEST(FileWrite, TheTemporaryIsMadeAnewAndWithTheOldFilesMode)
{
	TempDir dir;
	gVictim = dir.File("victim");
	WriteBytes(gVictim, kOld);
	WriteBytes(dir.File("out"), kOld);
	ASSERT_EQ(chmod(dir.File("out").c_str(), 0600), 0);
	kit::WriteRules rules;
	rules.keepTemporary = PlantAtTheFirstName;
	const mode_t previous = umask(022);
	EXPECT_EQ(Write(dir.File("out"), rules), B_OK);
	umask(previous);
	EXPECT_EQ(ReadBytes(dir.File("out")), kNew);
	EXPECT_EQ(ReadBytes(gVictim), kOld) << "the planted link was opened";
	EXPECT_EQ(gTemporaryMode, 0600u) << "the old file's mode, not 0666 less the umask";
	EXPECT_EQ(ModeOf(dir.File("out")), 0600u);
}

// A writer that locks its new file holds it alone until it is destroyed:
// no other lock, shared or not, is had meanwhile.
TEST(FileWrite, TheNewFileIsLockedExclusively)
{
	TempDir dir;
	kit::WriteRules rules;
	rules.lockNewFile = true;
	kit::FileWriter writer;
	ASSERT_EQ(writer.Open(dir.File("out").c_str(), rules), B_OK);
	ASSERT_EQ(writer.Write(kNew.data(), kNew.size()), B_OK);
	ASSERT_EQ(writer.Commit(), B_OK);
	const int other = open(dir.File("out").c_str(), O_RDONLY | O_CLOEXEC);
	ASSERT_GE(other, 0);
	EXPECT_NE(flock(other, LOCK_SH | LOCK_NB), 0) << "a shared lock had beside it";
	EXPECT_EQ(errno, EWOULDBLOCK);
	close(other);
}

// A program's own entry in a directory (the metrics textfile, the daemon's
// state): whatever is there is replaced, never followed or fed.
TEST(FileWrite, AProgramsOwnEntryIsReplacedWhateverItIs)
{
	kit::WriteRules rules;
	rules.kind = kit::WriteTo::OwnEntry;
	rules.newMode = 0644;
	// The mode is set exactly: the entry that was 0600 must become 0644, while a file the user
	// names keeps its old mode.
	rules.exactMode = true;
	TempDir dir;
	WriteBytes(dir.File("target"), kOld);
	ASSERT_EQ(symlink("target", dir.File("link").c_str()), 0);
	// Without root the change of owner fails and the link stays the caller's own. It has to be
	// replaced in both cases.
	ASSERT_EQ(lchown(dir.File("link").c_str(), kOtherUser, kOtherUser), geteuid() == 0 ? 0 : -1);
	ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
	WriteBytes(dir.File("private"), kOld);
	ASSERT_EQ(chmod(dir.File("private").c_str(), 0600), 0);
	for (const char* entry : {"link", "fifo", "private"}) {
		EXPECT_EQ(Write(dir.File(entry), rules), B_OK) << entry;
		EXPECT_TRUE(S_ISREG(LinkStatus(dir.File(entry)).st_mode)) << entry;
		EXPECT_EQ(ModeOf(dir.File(entry)), 0644u) << entry;
		EXPECT_EQ(ReadBytes(dir.File(entry)), kNew) << entry;
	}
	EXPECT_EQ(ReadBytes(dir.File("target")), kOld) << "the link was not followed";
	ASSERT_EQ(mkdir(dir.File("directory").c_str(), 0755), 0);
	// A directory is refused even under this rule.
	EXPECT_EQ(Write(dir.File("directory"), rules), B_IS_A_DIRECTORY);
	// The five are target, link, fifo, private and directory.
	EXPECT_EQ(DirectoryEntries(dir.Path()).size(), 5u) << "no temporary left";
}

// Settings: the program's file, which the user may have made a link.
TEST(FileWrite, AProgramsOwnFileIsRegularOrReplacedAndNeverFeedsANode)
{
	kit::WriteRules rules;
	rules.kind = kit::WriteTo::OwnFile;
	TempDir dir;
	ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
	ASSERT_EQ(symlink("fifo", dir.File("link to fifo").c_str()), 0);
	WriteBytes(dir.File("kept"), kOld);
	ASSERT_EQ(symlink("kept", dir.File("link to file").c_str()), 0);
	// This has to run before the FIFO is written under its own name, which turns it into a regular
	// file that the link could then reach.
	EXPECT_EQ(Write(dir.File("link to fifo"), rules), B_BAD_TYPE) << "fed through a link";
	EXPECT_TRUE(S_ISFIFO(LinkStatus(dir.File("fifo")).st_mode));
	EXPECT_EQ(Write(dir.File("fifo"), rules), B_OK) << "its own name";
	EXPECT_EQ(ReadBytes(dir.File("fifo")), kNew);
	EXPECT_EQ(Write(dir.File("link to file"), rules), B_OK);
	EXPECT_TRUE(S_ISLNK(LinkStatus(dir.File("link to file")).st_mode));
	EXPECT_EQ(ReadBytes(dir.File("kept")), kNew);
	// The four are the former FIFO, the kept file and the two links.
	EXPECT_EQ(DirectoryEntries(dir.Path()).size(), 4u) << "no temporary left";
}

// The temporary is kept as it is made; the test then puts a directory in
// the file's place, so that the rename fails.
std::string gAnnounced;
std::string gInTheWay;
int BlockTheRename(const char* path, const std::function<int()>& create)
{
	const int made = create();
	gAnnounced = path;
	EXPECT_TRUE(FileExists(path)) << "the name is the file's that create made";
	unlink(gInTheWay.c_str());
	mkdir(gInTheWay.c_str(), 0755);
	WriteBytes(gInTheWay + "/inside", kOld);
	return made;
}

TEST(FileWrite, AFailedRenameLeavesNoTemporary)
{
	TempDir dir;
	gInTheWay = dir.File("out");
	WriteBytes(gInTheWay, kOld);
	kit::WriteRules rules;
	rules.keepTemporary = BlockTheRename;
	std::string forgotten;
	rules.forgetTemporary = [&forgotten](const char* path) { forgotten = path; };
	std::string reason;
	EXPECT_NE(kit::write_file(gInTheWay.c_str(), kNew.data(), kNew.size(), rules, &reason), B_OK);
	EXPECT_NE(reason.find("cannot write " + gInTheWay + ": "), std::string::npos) << reason;
	EXPECT_EQ(gAnnounced.rfind(dir.File(".out."), 0), 0u) << gAnnounced;
	EXPECT_FALSE(FileExists(gAnnounced));
	EXPECT_EQ(forgotten, gAnnounced) << "forgotten once removed";
	EXPECT_EQ(DirectoryEntries(dir.Path()), std::vector<std::string>{"out"});
}

// Given a program that leaves SIGTERM to its default action, signalled
// while its writer's temporary exists: the signal waits until the writer is
// done, and ends the program with the file whole and no temporary beside it.
TEST(FileWrite, ATerminationSignalWaitsUntilTheTemporaryIsGone)
{
	TempDir dir;
	WriteBytes(dir.File("out"), kOld);
	EXPECT_EXIT(
		{
			signal(SIGTERM, SIG_DFL);
			kit::FileWriter writer;
			if (writer.Open(dir.File("out").c_str()) != B_OK)
				_exit(1);
			kill(getpid(), SIGTERM);
			if (writer.Write(kNew.data(), kNew.size()) != B_OK || writer.Commit() != B_OK)
				_exit(1);
		},
		testing::KilledBySignal(SIGTERM), "");
	EXPECT_EQ(ReadBytes(dir.File("out")), kNew);
	EXPECT_EQ(DirectoryEntries(dir.Path()), std::vector<std::string>{"out"});
}

TEST(FileWrite, NoPathIsRefused)
{
	std::string reason;
	EXPECT_EQ(kit::write_file(nullptr, kNew.data(), kNew.size(), {}, &reason), B_BAD_VALUE);
	EXPECT_EQ(kit::write_file("", kNew.data(), kNew.size(), {}, &reason), B_BAD_VALUE);
	TempDir dir;
	// A missing parent directory is an error of its own, and the listing below shows that it is
	// not created.
	EXPECT_EQ(Write(dir.File("missing/out")), B_ENTRY_NOT_FOUND);
	EXPECT_TRUE(DirectoryEntries(dir.Path()).empty());
}

} // namespace
