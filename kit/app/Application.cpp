/*
 * Starts the program, runs its event loop and passes messages to the application and its windows.
 * The constructor creates the AppLoop and then checks in Launch whether this copy may run, which
 * can end the process right there. Run hands control to the loop driver if one is set, or else to
 * the loop's own Poll, and messages come back through DispatchMessage until Quit marks the loop as
 * done. The window list is shared by activation, quitting and the lookup methods.
 */
#include "Application.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "AppLoop.h"
#include "EventQueue.h"
#include "LaunchLock.h"
#include "ProgramResources.h"

BApplication* be_app = nullptr;

namespace {

// With TZ unset the C library looks at /etc/localtime again on every
// localtime() call, which makes a chart over a long log twenty times slower.
// Naming the same zone file once keeps the local zone and reads it once.
void settle_time_zone()
{
	// A TZ set by the user is left as it is.
	if (std::getenv("TZ") == nullptr)
		setenv("TZ", ":/etc/localtime", 0);
	tzset();
}

} // namespace

BApplication::BApplication(const char* signature) : BApplication(signature, nullptr)
{
}

BApplication::BApplication(const char* signature, status_t* error)
	: BApplication(signature, nullptr, error)
{
}

BApplication::BApplication(const char* signature, const char* instance, status_t* error)
	: BLooper(signature),
	  fSignature(signature),
	  fInstance(instance)
{
	be_app = this;
	settle_time_zone();
	// Must exist before Launch, which hands it the listening descriptor of the launch lock.
	fLoop = std::make_unique<kit::AppLoop>(this);
	Launch();
	// A failure found by Launch is kept and not replaced by the loop's own status.
	if (fInitStatus == B_OK)
		fInitStatus = fLoop->InitCheck();
	if (error != nullptr)
		*error = fInitStatus;
}

BApplication::~BApplication()
{
	kit::EventQueue::Default().Clear();
	if (be_app == this)
		be_app = nullptr;
}

void BApplication::Launch()
{
	const kit::AppResources& resources = kit::program_resources();
	if (fSignature == nullptr || std::strcmp(fSignature, resources.signature) != 0) {
		std::fprintf(stderr, "%s: signature does not match the program's resources\n",
			fSignature != nullptr ? fSignature : "(null)");
		fInitStatus = B_BAD_VALUE;
		return;
	}
	uint32 launch = resources.flags & B_LAUNCH_MASK;
	if (launch == B_MULTIPLE_LAUNCH)
		return;

	// Other launch kinds lock with an empty scope, so the environment and fInstance make no
	// difference to them.
	const std::string scope
		= launch == B_SINGLE_LAUNCH ? kit::LaunchLock::ScopeFromEnvironment(fInstance) : "";
	fLaunchLock = std::make_unique<kit::LaunchLock>();
	status_t status = fLaunchLock->Acquire(fSignature, scope);
	if (status == B_ALREADY_RUNNING) {
		// The exit status tells the two cases apart: 0 when the running copy was notified, 1 when
		// it was not or when the launch kind does not ask for it.
		if (launch == B_SINGLE_LAUNCH && kit::LaunchLock::NotifyRunning(fSignature, scope)) {
			const std::string display = kit::LaunchLock::DisplayName(std::getenv("DISPLAY"),
				std::getenv("WAYLAND_DISPLAY"));
			const std::string instance = kit::LaunchLock::InstancePath(fInstance);
			std::fprintf(stderr,
				"%s: already running on %s%s%s; that copy brings its windows"
				" to the front\n",
				program_invocation_short_name, display.c_str(), instance.empty() ? "" : " for ",
				instance.c_str());
			std::exit(0);
		}
		const pid_t holder = kit::LaunchLock::Holder(fSignature, scope);
		const std::string process = holder > 0 ? " (process " + std::to_string(holder) + ")" : "";
		std::fprintf(stderr, "%s: another %s is already running%s; this one ends\n",
			program_invocation_short_name, program_invocation_short_name, process.c_str());
		std::exit(1);
	}
	if (status == B_BAD_TYPE) {
		std::fprintf(stderr,
			"%s: %s is not a private directory of this user; starting without"
			" the launch check\n",
			fSignature, kit::LaunchLock::DirectoryFor(fSignature).c_str());
		return;
	}
	// From here on a second copy's connection reaches AppLoop::HandleListen, which posts
	// B_APP_ACTIVATED.
	if (status == B_OK && launch == B_SINGLE_LAUNCH)
		fLoop->SetListenFd(fLaunchLock->Listen());
}

void BApplication::Run()
{
	ReadyToRun();
	if (kit::LoopDriver* driver = kit::loop_driver())
		driver->Run(*fLoop);
	else
		fLoop->Poll();
	// Picks up a failure that ended the loop, such as poll() failing, unless an earlier one is
	// already recorded.
	if (fInitStatus == B_OK)
		fInitStatus = fLoop->InitCheck();
}

void BApplication::Quit()
{
	if (fLoop->IsDone())
		return;
	// Marks the loop as done before the queue is emptied; messages still waiting are dropped, not
	// handled. A second call returns above.
	fLoop->SetDone();
	kit::EventQueue::Default().Clear();
}

void BApplication::ReadyToRun()
{
}

void BApplication::Pulse()
{
}

void BApplication::AboutRequested()
{
}

void BApplication::AppActivated(bool active)
{
	if (!active)
		return;
	for (BLooper* window : fWindows) {
		if (!window->IsQuitting())
			window->PostMessage(B_WINDOW_ACTIVATED);
	}
}

void BApplication::DispatchMessage(BMessage* message)
{
	switch (message->what) {
		case B_QUIT_REQUESTED: {
			// AppLoop::HandleSignal adds this number when a termination signal caused the request.
			fQuitSignal = message->FindInt32("signal");
			// A copy: windows that agree leave the list as they are deleted.
			std::vector<BLooper*> windows = fWindows;
			for (BLooper* window : windows) {
				if (window->IsQuitting())
					continue;
				// One refusal stops the whole quit, but windows that agreed earlier are already
				// told to quit. If the second of three refuses, the first goes, the third is not
				// asked and the application runs on.
				if (!window->QuitRequested())
					return;
				window->Quit();
			}
			if (QuitRequested())
				Quit();
			break;
		}
		case B_ABOUT_REQUESTED:
			AboutRequested();
			break;
		case B_APP_ACTIVATED:
			AppActivated(true);
			break;
		default:
			MessageReceived(message);
			break;
	}
}

bigtime_t BApplication::PulseRate() const
{
	return fLoop->PulseRate();
}

void BApplication::SetPulseRate(bigtime_t rate)
{
	fLoop->SetPulseRate(rate);
}

void BApplication::WatchDescriptor(int fd, uint32 what)
{
	fLoop->SetWatch(fd, what);
}

int32 BApplication::CountWindows() const
{
	return static_cast<int32>(fWindows.size());
}

BLooper* BApplication::WindowAt(int32 index) const
{
	if (index < 0 || static_cast<size_t>(index) >= fWindows.size())
		return nullptr;
	return fWindows[index];
}

void BApplication::RegisterWindow(BLooper* window)
{
	// The list holds plain pointers, so a window has to be unregistered before it is deleted, or
	// activation and quitting would use a dead object.
	fWindows.push_back(window);
}

void BApplication::UnregisterWindow(BLooper* window)
{
	// A window that is not in the list changes nothing, and the others keep their order, though
	// the indexes WindowAt takes move down.
	fWindows.erase(std::remove(fWindows.begin(), fWindows.end(), window), fWindows.end());
}
