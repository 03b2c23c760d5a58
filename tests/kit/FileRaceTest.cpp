// The file writer against a path changed between its look at what the path
// names and its open of it. This binary replaces lstat() for the whole
// process: the change is made right after the writer's look, every time.
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "FileReplace.h"
#include "TempDir.h"

namespace {

// Run once, right after the next lstat().
std::function<void()> gMeanwhile;

const std::vector<uint8> kOld = {'o', 'l', 'd', '\n'};
const std::vector<uint8> kOther = {'o', 't', 'h', 'e', 'r', '\n'};
const std::vector<uint8> kNew = {'n', 'e', 'w', '\n'};

} // namespace

extern "C" int lstat(const char* path, struct stat* info)
{
	using Lstat = int (*)(const char*, struct stat*);
	static const auto real = reinterpret_cast<Lstat>(dlsym(RTLD_NEXT, "lstat"));
	const int result = real(path, info);
	if (gMeanwhile) {
		const std::function<void()> change = std::move(gMeanwhile);
		gMeanwhile = nullptr;
		change();
	}
	return result;
}

namespace {

// Each row: what lies at "out", what takes its place meanwhile, and what
// must be true after the writer refused (B_BUSY): nothing written into what
// came, nothing left beside it.
TEST(FileRace, WhatIsReplacedWhileTheWriterLooksIsNotWritten)
{
	struct Case {
		const char* name;
		void (*setUp)(const TempDir& dir);
		void (*change)(const TempDir& dir);
		void (*check)(const TempDir& dir);
	} cases[] = {
		{"a file replaced by another file",
			[](const TempDir& dir) { WriteBytes(dir.File("out"), kOld); },
			[](const TempDir& dir) {
				WriteBytes(dir.File("other"), kOther);
				rename(dir.File("other").c_str(), dir.File("out").c_str());
			},
			[](const TempDir& dir) { EXPECT_EQ(ReadBytes(dir.File("out")), kOther); }},
		{"a file replaced by a link to the caller's other file",
			[](const TempDir& dir) {
				WriteBytes(dir.File("out"), kOld);
				WriteBytes(dir.File("precious"), kOther);
			},
			[](const TempDir& dir) {
				symlink("precious", dir.File("link").c_str());
				rename(dir.File("link").c_str(), dir.File("out").c_str());
			},
			[](const TempDir& dir) { EXPECT_EQ(ReadBytes(dir.File("precious")), kOther); }},
		{"a file deleted", [](const TempDir& dir) { WriteBytes(dir.File("out"), kOld); },
			[](const TempDir& dir) { unlink(dir.File("out").c_str()); },
			[](const TempDir& dir) { EXPECT_FALSE(FileExists(dir.File("out"))); }},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		TempDir dir;
		c.setUp(dir);
		gMeanwhile = [&] { c.change(dir); };
		std::string reason;
		EXPECT_EQ(kit::write_file(dir.File("out").c_str(), kNew.data(), kNew.size(), {}, &reason),
			B_BUSY)
			<< reason;
		gMeanwhile = nullptr;
		c.check(dir);
		for (const std::string& name : DirectoryEntries(dir.Path()))
			EXPECT_NE(name[0], '.') << name << " left behind";
	}
}

// A FIFO the caller named, replaced by another one (with a reader, so that
// the open does not wait): the writer sees that it opened another node and
// writes nothing into it.
TEST(FileRace, AFifoReplacedWhileTheWriterLooksIsNotFed)
{
	TempDir dir;
	ASSERT_EQ(mkfifo(dir.File("out").c_str(), 0600), 0);
	int reader = -1;
	gMeanwhile = [&] {
		mkfifo(dir.File("other").c_str(), 0600);
		reader = open(dir.File("other").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
		rename(dir.File("other").c_str(), dir.File("out").c_str());
	};
	EXPECT_EQ(kit::write_file(dir.File("out").c_str(), kNew.data(), kNew.size()), B_BUSY);
	gMeanwhile = nullptr;
	ASSERT_GE(reader, 0);
	char byte;
	EXPECT_LE(read(reader, &byte, 1), 0) << "written into the FIFO that came";
	close(reader);
}

} // namespace
