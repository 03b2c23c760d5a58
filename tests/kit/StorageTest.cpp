// The storage kit on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "File.h"
#include "FindDirectory.h"
#include "Path.h"
#include "TempDir.h"

namespace {

// The variables are unset one by one, each step uncovering the next fallback: XDG_CONFIG_HOME must
// go before HOME decides the settings directory, and with HOME gone too there is no answer.
TEST(FindDirectory, MapsTheTwoCodesAsTheEnvironmentSays)
{
	IsolatedEnvironment env;
	BPath path;
	ASSERT_EQ(find_directory(B_SYSTEM_LOG_DIRECTORY, &path), B_OK);
	EXPECT_STREQ(path.Path(), env.Dir().Path().c_str());
	unsetenv("UPTRAQ_LOG_DIR");
	ASSERT_EQ(find_directory(B_SYSTEM_LOG_DIRECTORY, &path), B_OK);
	EXPECT_STREQ(path.Path(), "/var/log");

	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
	EXPECT_EQ(std::string(path.Path()), env.Dir().File("config"));
	unsetenv("XDG_CONFIG_HOME");
	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
	EXPECT_EQ(std::string(path.Path()), env.Dir().Path() + "/.config");
	unsetenv("HOME");
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_ENTRY_NOT_FOUND);
	// The path still held the ".config" directory from the call before, so null here shows that a
	// failed lookup clears it.
	EXPECT_EQ(path.Path(), nullptr);
	EXPECT_EQ(find_directory(static_cast<directory_which>(1), &path), B_BAD_VALUE);
}

TEST(Path, AppendAddsOneSeparator)
{
	// The trailing slash is the case of interest: joining must not give "/var/log//Uptraq.log".
	BPath path("/var/log/");
	ASSERT_EQ(path.Append("Uptraq.log"), B_OK);
	EXPECT_STREQ(path.Path(), "/var/log/Uptraq.log");
	EXPECT_STREQ(path.Leaf(), "Uptraq.log");
	// A path that was never set is no base to append to, and the refused call leaves it unset.
	BPath empty;
	EXPECT_EQ(empty.Append("x"), B_NO_INIT);
	EXPECT_EQ(empty.Path(), nullptr);
}

TEST(File, IsNotInitialisedBeforeSetToAndAfterUnset)
{
	TempDir dir;
	BFile file;
	// The literal is too large for a signed 32-bit integer and so is unsigned; the cast makes it
	// the negative status that InitCheck() returns.
	EXPECT_EQ(file.InitCheck(), static_cast<status_t>(0x8000000d));
	ASSERT_EQ(file.SetTo(dir.File("a").c_str(), B_READ_WRITE | B_CREATE_FILE), B_OK);
	EXPECT_EQ(file.InitCheck(), B_OK);
	file.Unset();
	EXPECT_EQ(file.InitCheck(), B_NO_INIT);
	off_t size;
	EXPECT_EQ(file.GetSize(&size), B_NO_INIT);
	EXPECT_LT(file.Write("x", 1), 0);
}

TEST(File, OpenModesReadCreateAndErase)
{
	TempDir dir;
	const std::string path = dir.File("f");
	BFile file;
	EXPECT_EQ(file.SetTo(path.c_str(), 0), B_ENTRY_NOT_FOUND) << "read-only never creates";
	ASSERT_EQ(file.SetTo(path.c_str(), 514), B_OK);
	EXPECT_EQ(file.Write("abcdef", 6), 6);
	// Two back from the end of six bytes is offset 4, so the next read gives the last two letters.
	// The buffer has no terminating null, hence the explicit length below.
	EXPECT_EQ(file.Seek(-2, B_SEEK_END), 4);
	char two[2];
	EXPECT_EQ(file.Read(two, 2), 2);
	EXPECT_EQ(std::string(two, 2), "ef");
	// Cut to three bytes, the file has a size that tells the next two opens apart: kept it stays
	// 3, erased it becomes 0.
	EXPECT_EQ(file.SetSize(3), B_OK);
	off_t size = 0;
	EXPECT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 3);
	ASSERT_EQ(file.SetTo(path.c_str(), 514), B_OK);
	EXPECT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 3) << "mode 514 keeps the content";
	// 1538 is 514 with one more bit, 1024, and only that bit separates emptying the file from
	// keeping it.
	ASSERT_EQ(file.SetTo(path.c_str(), 1538), B_OK);
	EXPECT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 0) << "mode 1538 truncates";
	EXPECT_EQ(file.SetTo(path.c_str(), B_READ_ONLY), B_OK);
	EXPECT_LT(file.Write("x", 1), 0) << "read-only refuses writes";
}

TEST(File, ModificationTimeInWholeSeconds)
{
	TempDir dir;
	BFile file;
	ASSERT_EQ(file.SetTo(dir.File("m").c_str(), 514), B_OK);
	// A fixed time long past, which the time of the file's making cannot be mistaken for.
	ASSERT_EQ(file.SetModificationTime(946684800), B_OK);
	time_t seconds = 0;
	ASSERT_EQ(file.GetModificationTime(&seconds), B_OK);
	EXPECT_EQ(seconds, 946684800);
}

} // namespace
