#include "HostApplication.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

#include "AppLoop.h"
#include "FontAccess.h"
#include "IconImage.h"
#include "ProgramResources.h"

namespace kit {

namespace {

// Qt's event loop watches the application's two descriptors, so that Qt's events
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
		// Every other descriptor is one of the sources (LoopSources.h). A
		// program without signals or a socket to watch makes their descriptor
		// when a source first appears (a node watched from a handler), so the
		// notifier is made when their descriptor is.
		std::unique_ptr<QSocketNotifier> sources;
		auto watchSources = [&] {
			if (sources == nullptr && loop.SourcesFd() >= 0)
				sources = Watch(loop.SourcesFd(), [&] { loop.HandleSources(); });
		};
		watchSources();

		QTimer pulse;
		pulse.setSingleShot(true);
		pulse.setTimerType(Qt::PreciseTimer);
		bigtime_t armedRate = -1;
		auto arm = [&] {
			armedRate = loop.PulseRate();
			int wait = loop.MillisecondsToPulse();
			if (wait < 0)
				pulse.stop();
			else
				pulse.start(wait);
		};
		QObject::connect(&pulse, &QTimer::timeout, [&] {
			loop.PulseIfDue();
			arm();
		});
		// Any handler may have set a new pulse rate or added a source; Qt's
		// loop is about to wait, so the timer and the notifiers learn of it
		// in time.
		QMetaObject::Connection rateWatch = QObject::connect(QAbstractEventDispatcher::instance(),
			&QAbstractEventDispatcher::aboutToBlock, [&] {
				if (loop.PulseRate() != armedRate)
					arm();
				watchSources();
			});
		arm();
		fRunning = true;
		loop.SetSignalsWatched(sources != nullptr && loop.SignalFd() >= 0);
		QApplication::exec();
		loop.SetSignalsWatched(false);
		fRunning = false;
		QObject::disconnect(rateWatch);
	}

	// Outside Run() there is no loop to end; exit() would only make the
	// next local loop (an alert's) return at once.
	void Stop() override
	{
		if (fRunning)
			QCoreApplication::exit(0);
	}

private:
	template<typename Handler>
	static std::unique_ptr<QSocketNotifier> Watch(int fd, Handler handler)
	{
		if (fd < 0)
			return nullptr;
		auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
		QObject::connect(notifier.get(), &QSocketNotifier::activated, handler);
		return notifier;
	}

	bool fRunning = false;
};

// The desktop matches windows to the program's desktop entry, named as the
// program is, and shows the icon of the program's resources.
void introduce_to_desktop()
{
	QGuiApplication::setDesktopFileName(QString::fromLocal8Bit(program_invocation_short_name));
	const AppResources& resources = program_resources();
	QIcon icon;
	if (resources.miniIcon != nullptr)
		icon.addPixmap(QPixmap::fromImage(icon_image(resources.miniIcon, 16)));
	if (resources.largeIcon != nullptr)
		icon.addPixmap(QPixmap::fromImage(icon_image(resources.largeIcon, 32)));
	if (!icon.isNull())
		QGuiApplication::setWindowIcon(icon);
}

// Without a display Qt ends the program in the application's constructor
// with a page of advice and abort(). While the application is made, Qt's
// messages are held: a fatal one becomes one line and exit status 1, the
// others are passed on once the application stands.
class HeldMessages {
public:
	HeldMessages() { sPrevious = qInstallMessageHandler(&HeldMessages::Hold); }
	~HeldMessages()
	{
		qInstallMessageHandler(sPrevious);
		for (const Held& message : sHeld) {
			const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
			qt_message_output(message.type, context, message.text);
		}
		sHeld.clear();
	}
	HeldMessages(const HeldMessages&) = delete;
	HeldMessages& operator=(const HeldMessages&) = delete;

private:
	struct Held {
		QtMsgType type;
		QByteArray category;
		QString text;
	};

	static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
	{
		if (type != QtFatalMsg) {
			sHeld.push_back(Held{type, QByteArray(context.category), text});
			return;
		}
		const char* display = std::getenv("DISPLAY");
		if (display == nullptr || display[0] == '\0')
			std::fprintf(stderr, "%s: cannot open a display: DISPLAY is not set\n",
				program_invocation_short_name);
		else
			std::fprintf(stderr, "%s: cannot open a display: cannot connect to DISPLAY=%s\n",
				program_invocation_short_name, display);
		std::fflush(stderr);
		// Not exit(): the half-made application must not be torn down.
		_exit(1);
	}

	static inline QtMessageHandler sPrevious = nullptr;
	static inline std::vector<Held> sHeld;
};

// A background application shows no window on the screen: its windows are
// drawn offscreen (for pictures), with no display needed, unless the caller
// chose a platform.
bool choose_offscreen_platform()
{
	if ((program_resources().flags & B_BACKGROUND_APP) == 0)
		return false;
	const char* chosen = std::getenv("QT_QPA_PLATFORM");
	if (chosen == nullptr || *chosen == '\0') {
		setenv("QT_QPA_PLATFORM", "offscreen", 1);
		return true;
	}
	return std::strcmp(chosen, "offscreen") == 0;
}

// Without XDG_RUNTIME_DIR (cron, root) Qt warns at start-up that it has no
// runtime directory; an offscreen program uses none, and its standard error
// stays for its own messages.
QtMessageHandler sPassedOn = nullptr;

void drop_runtime_dir_warning(QtMsgType type, const QMessageLogContext& context,
	const QString& text)
{
	if (type == QtWarningMsg && text.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set"))
		return;
	sPassedOn(type, context, text);
}

void make_host_application()
{
	static int argc = 1;
	static char* argv[] = {program_invocation_name, nullptr};
	const char* runtime = std::getenv("XDG_RUNTIME_DIR");
	bool quiet = choose_offscreen_platform() && (runtime == nullptr || *runtime == '\0');
	if (quiet)
		sPassedOn = qInstallMessageHandler(drop_runtime_dir_warning);
	{
		HeldMessages held;
		new QApplication(argc, argv); // lives as long as the process
	}
	if (quiet)
		qInstallMessageHandler(sPassedOn);
}

} // namespace

void ensure_host_application()
{
	static bool ready = false;
	if (ready)
		return;
	ready = true;
	// fontconfig reads its configuration, and the kit's font families are
	// chosen from it, while Qt connects to the display.
	FontAccess::KitFamilies families;
	std::thread fontConfiguration([&families] {
		FcInit();
		families = FontAccess::ChooseKitFamilies();
	});
	if (QCoreApplication::instance() == nullptr)
		make_host_application();
	if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
		introduce_to_desktop();
	// The program decides when it ends, not the closing of its last window.
	QApplication::setQuitOnLastWindowClosed(false);
	fontConfiguration.join();
	FontAccess::LoadKitFonts(families);
	static QtLoopDriver driver;
	set_loop_driver(&driver);
}

} // namespace kit
