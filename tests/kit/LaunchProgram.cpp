// A single-launch program for the launch tests: LaunchProgram INSTANCE
// JOURNAL. It notes "ready" in the journal file when its loop runs and
// "activated" each time a second start hands off to it; a termination
// signal ends it. An empty INSTANCE is none.
#include <cstdio>

#include "Application.h"

namespace {

class LaunchApp : public BApplication {
public:
	LaunchApp(const char* instance, const char* journal)
		: BApplication("application/x-vnd.qz-uptraq-launch-test",
			instance[0] != '\0' ? instance : nullptr, nullptr),
		  fJournal(journal)
	{
	}

	void ReadyToRun() override { Note("ready"); }
	void AppActivated(bool active) override
	{
		if (active)
			Note("activated");
	}

private:
	void Note(const char* what)
	{
		if (FILE* file = std::fopen(fJournal, "a")) {
			std::fprintf(file, "%s\n", what);
			std::fclose(file);
		}
	}

	const char* fJournal;
};

} // namespace

int main(int argc, char** argv)
{
	if (argc != 3)
		return 2;
	LaunchApp app(argv[1], argv[2]);
	if (app.InitCheck() != B_OK)
		return 1;
	app.Run();
	return 0;
}
