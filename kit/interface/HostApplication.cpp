#include "HostApplication.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <functional>
#include <memory>

#include "AppLoop.h"
#include "FontAccess.h"

namespace kit {

namespace {

// Qt's event loop watches the application's descriptors, so that Qt's events
// and the program's messages are handled on the one thread in turn: the queue
// handles what was posted before it was woken and wakes itself again for the
// rest, which lets Qt's pending events in between.
class QtLoopDriver : public LoopDriver {
public:
	void Run(AppLoop& loop) override
	{
		if (loop.IsDone())
			return;
		std::unique_ptr<QSocketNotifier> queue = Watch(loop.QueueFd(), [&] { loop.HandleQueue(); });
		std::unique_ptr<QSocketNotifier> signal
			= Watch(loop.SignalFd(), [&] { loop.HandleSignal(); });
		std::unique_ptr<QSocketNotifier> listen
			= Watch(loop.ListenFd(), [&] { loop.HandleListen(); });
		QTimer pulse;
		pulse.setSingleShot(true);
		pulse.setTimerType(Qt::PreciseTimer);
		fArm = [&] {
			int wait = loop.MillisecondsToPulse();
			if (wait < 0)
				pulse.stop();
			else
				pulse.start(wait);
		};
		QObject::connect(&pulse, &QTimer::timeout, [&] {
			loop.PulseIfDue();
			fArm();
		});
		fArm();
		fRunning = true;
		QApplication::exec();
		fRunning = false;
		fArm = nullptr;
	}

	// Outside Run() there is no loop to end; exit() would only make the
	// next local loop (an alert's) return at once.
	void Stop() override
	{
		if (fRunning)
			QCoreApplication::exit(0);
	}

private:
	// Each wake-up may change the pulse rate: the timer is armed again after it.
	template<typename Handler>
	std::unique_ptr<QSocketNotifier> Watch(int fd, Handler handler)
	{
		if (fd < 0)
			return nullptr;
		auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
		QObject::connect(notifier.get(), &QSocketNotifier::activated, [this, handler] {
			handler();
			if (fArm)
				fArm();
		});
		return notifier;
	}

	std::function<void()> fArm;
	bool fRunning = false;
};

} // namespace

void ensure_host_application()
{
	static bool ready = false;
	if (ready)
		return;
	ready = true;
	if (QCoreApplication::instance() == nullptr) {
		static int argc = 1;
		static char* argv[] = {program_invocation_name, nullptr};
		new QApplication(argc, argv);  // lives as long as the process
	}
	// The program decides when it ends, not the closing of its last window.
	QApplication::setQuitOnLastWindowClosed(false);
	FontAccess::LoadDesktopFonts();
	static QtLoopDriver driver;
	set_loop_driver(&driver);
}

} // namespace kit
