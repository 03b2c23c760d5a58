// What the node monitor's tests share: a looper that writes what it hears
// into a journal, and an application that makes a list of changes to the
// files one at a time, each once the messages before it were heard.
#pragma once

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "Application.h"
#include "NodeMonitor.h"
#include "TempDir.h"

namespace node_monitor_steps {

inline const char kSignature[] = "application/x-vnd.qz-uptraq-test";

inline std::string opcode_name(int32 opcode)
{
	switch (opcode) {
		case B_ENTRY_CREATED:
			return "created";
		case B_ENTRY_REMOVED:
			return "removed";
		case B_ENTRY_MOVED:
			return "moved";
		case B_STAT_CHANGED:
			return "stat";
		default:
			return "opcode " + std::to_string(opcode);
	}
}

// Writes what it hears into a shared journal: "a stat size time",
// "b removed".
class Listener : public BLooper {
public:
	Listener(std::string name, std::vector<std::string>* journal)
		: fName(std::move(name)),
		  fJournal(journal)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != B_NODE_MONITOR)
			return;
		std::string heard = fName + " " + opcode_name(message->FindInt32("opcode"));
		const int32 fields = message->FindInt32("fields");
		if (fields & B_STAT_SIZE)
			heard += " size";
		if (fields & B_STAT_MODIFICATION_TIME)
			heard += " time";
		const char* path = nullptr;
		if (message->FindString("path", &path) != B_OK || path != fPath)
			heard += " (another path)";
		fJournal->push_back(heard);
	}

	std::string fPath;

private:
	std::string fName;
	std::vector<std::string>* fJournal;
};

// One change to the files, and how many messages the journal holds once it
// has been heard.
struct Step {
	const char* name;
	std::function<void()> change;
	size_t heardAfter;
};

// Makes each change once the one before has been heard, and quits after the
// last, or when 20 seconds pass without the messages awaited.
class StepApp : public BApplication {
public:
	StepApp(std::vector<Step> steps, const std::vector<std::string>* journal)
		: BApplication(kSignature),
		  fSteps(std::move(steps)),
		  fJournal(journal)
	{
	}

	void ReadyToRun() override
	{
		fDeadline = std::time(nullptr) + 20;
		SetPulseRate(2000);
		fSteps.front().change();
	}
	void Pulse() override
	{
		if (fJournal->size() < fSteps[fDone].heardAfter) {
			if (std::time(nullptr) > fDeadline) {
				ADD_FAILURE() << "not heard in time: " << fSteps[fDone].name;
				PostMessage(B_QUIT_REQUESTED);
			}
			return;
		}
		if (++fDone == fSteps.size()) {
			PostMessage(B_QUIT_REQUESTED);
			return;
		}
		fSteps[fDone].change();
	}

private:
	std::vector<Step> fSteps;
	const std::vector<std::string>* fJournal;
	size_t fDone = 0;
	time_t fDeadline = 0;
};

inline void append(const std::string& path, size_t bytes = 8)
{
	const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
	ASSERT_GE(fd, 0) << path;
	const std::string data(bytes, 'r');
	EXPECT_EQ(write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
	close(fd);
}

inline void make_file(const std::string& path, size_t bytes = 8)
{
	WriteBytes(path, std::vector<uint8>(bytes, 1));
}

} // namespace node_monitor_steps
