// The README's pictures, taken of the real uptraq under a private X server
// on two years of a sample log at a fixed present, in a temporary home:
//   viewer-arranged.png  the windows moved and resized, quit, and as the
//                        next start opens them again (no window manager,
//                        so no title bars);
//   viewer.png           under openbox, the eleven windows as a first start
//                        (no settings file) opens them on a 1280x1024 screen;
//   viewer-tooltip.png   the same windows and the tooltip of the crash bar.
//
// Usage: viewer_screenshot DIRECTORY [UPTRAQ]
// UPTRAQ is the program to take (the one built beside this tool by default).
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Process.h"
#include "Rect.h"
#include "SampleHistory.h"
#include "TempDir.h"
#include "XServer.h"

namespace {

const char* const kTitles[] = {"hours per day (1 week)", "hours per day (1 year)",
	"shutdown reasons", "minutes per hour (1 day)", "Logfile", "average runtime", "endless day",
	"endless week", "average uptime", "endless month", "crashes per kernel"};
constexpr int kWindows = 11;

// A tidy desk of 1280 by 1020 pixels, in slot order.
const BRect kArranged[kWindows] = {
	BRect(10, 10, 339, 229),
	BRect(350, 10, 849, 229),
	BRect(860, 10, 1269, 229),
	BRect(10, 240, 869, 459),
	BRect(560, 470, 1269, 689),
	BRect(10, 470, 549, 689),
	BRect(10, 700, 869, 849),
	BRect(10, 860, 869, 1009),
	BRect(880, 240, 1269, 459),
	BRect(880, 860, 1269, 1009),
	BRect(880, 700, 1269, 849),
};

std::string pixels(float value)
{
	return std::to_string(static_cast<int>(value));
}

class Viewer {
public:
	Viewer(const XServer& x, const std::string& program) : fX(x)
	{
		fProcess = std::make_unique<ChildProcess>(program,
			std::vector<std::string>{x.Variable(), "QT_QPA_PLATFORM=xcb", "TZ=UTC",
				"LD_PRELOAD=" FAKETIME_LIBRARY, "FAKETIME=2026-06-25 10:00:00",
				"FAKETIME_DONT_FAKE_MONOTONIC=1", "NO_FAKE_STAT=1"});
	}

	bool AllShown() const
	{
		return WaitFor([&] {
			for (const char* title : kTitles) {
				if (fX.Find(title).id.empty())
					return false;
			}
			return true;
		});
	}

	bool StandsAt(int slot, BRect frame) const
	{
		XWindow window = fX.Find(kTitles[slot]);
		return window.x == frame.left && window.y == frame.top && window.width == frame.Width() + 1
			&& window.height == frame.Height() + 1;
	}

	bool Quit()
	{
		fX.Type(fX.Find("Logfile"), "ctrl+q");
		return fProcess->Wait() == 0;
	}

private:
	const XServer& fX;
	std::unique_ptr<ChildProcess> fProcess;
};

// The screen's area once painting has settled: two grabs in a row alike.
QImage Settled(QRect area)
{
	QImage last;
	for (int tries = 0; tries < 50; tries++) {
		QCoreApplication::processEvents();
		QImage now = QGuiApplication::primaryScreen()
						 ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
						 .toImage();
		if (!last.isNull() && now == last)
			return now;
		last = now;
		std::this_thread::sleep_for(std::chrono::milliseconds(200));
	}
	return last;
}

bool Save(const QImage& image, const std::string& path)
{
	if (!image.isNull() && image.save(QString::fromStdString(path), "PNG"))
		return true;
	std::fprintf(stderr, "viewer_screenshot: cannot write %s\n", path.c_str());
	return false;
}

// Under openbox (started on the same server, where the grabber is), without
// a settings file: the first start's windows, then the pointer on the crash
// bar of "shutdown reasons" until its tooltip shows.
bool FirstStartPictures(XServer& x, const std::string& directory, const std::string& program,
	const std::string& settings)
{
	if (!x.ManageWithOpenbox()) {
		std::fprintf(stderr, "viewer_screenshot: openbox did not start\n");
		return false;
	}
	std::remove(settings.c_str());
	Viewer viewer(x, program);
	// The first start tiles them: "shutdown reasons" is no longer 200 wide.
	if (!viewer.AllShown() || !WaitFor([&] { return x.Find("shutdown reasons").width > 300; }))
		return false;
	const QRect screen(0, 0, 1280, 1024);
	x.Run("xdotool mousemove --sync 1 1");
	if (!Save(Settled(screen), directory + "/viewer.png"))
		return false;
	const XWindow reasons = x.Find("shutdown reasons");
	// The crash column is the chart's left half; its short bar stands on
	// the labels, above the horizontal scroll bar.
	const int left = reasons.x + reasons.width / 4;
	const int top = reasons.y + reasons.height - 36;
	const QImage before = Settled(screen);
	x.Run("xdotool mousemove --sync " + std::to_string(left) + " " + std::to_string(top));
	// The tooltip shows after a moment of rest.
	QImage shown;
	if (!WaitFor([&] {
			QCoreApplication::processEvents();
			shown = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
			return !before.isNull() && shown.size() == before.size() && shown != before;
		})) {
		std::fprintf(stderr, "viewer_screenshot: no tooltip showed\n");
		return false;
	}
	const bool saved = Save(Settled(screen), directory + "/viewer-tooltip.png");
	return viewer.Quit() && saved;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc < 2 || argc > 3) {
		std::fprintf(stderr, "usage: %s DIRECTORY [UPTRAQ]\n", argv[0]);
		return 2;
	}
	const std::string directory = argv[1];
	const std::string program = argc == 3 ? argv[2] : UPTRAQ_PATH;
	IsolatedEnvironment env;
	WriteBytes(env.LogPath(), LogBytes(sample_history::Records()));
	XServer x;
	if (x.Display().empty()) {
		std::fprintf(stderr, "viewer_screenshot: Xvfb did not start\n");
		return 1;
	}
	setenv("DISPLAY", x.Display().c_str(), 1);
	setenv("QT_QPA_PLATFORM", "xcb", 1);
	QGuiApplication grabber(argc, argv);

	{
		Viewer viewer(x, program);
		if (!viewer.AllShown())
			return 1;
		for (int k = 0; k < kWindows; k++) {
			const std::string id = x.Find(kTitles[k]).id;
			const BRect& frame = kArranged[k];
			x.Run("xdotool windowsize --sync " + id + " " + pixels(frame.Width() + 1) + " "
				+ pixels(frame.Height() + 1) + " windowmove --sync " + id + " " + pixels(frame.left)
				+ " " + pixels(frame.top));
			if (!WaitFor([&] { return viewer.StandsAt(k, frame); })) {
				std::fprintf(stderr, "viewer_screenshot: %s did not move\n", kTitles[k]);
				return 1;
			}
		}
		if (!viewer.Quit())
			return 1;
	}
	// The next start, where the last one was quit.
	Viewer viewer(x, program);
	if (!viewer.AllShown())
		return 1;
	for (int k = 0; k < kWindows; k++) {
		if (!viewer.StandsAt(k, kArranged[k])) {
			std::fprintf(stderr, "viewer_screenshot: %s did not keep its frame\n", kTitles[k]);
			return 1;
		}
	}
	const bool saved = Save(Settled(QRect(0, 0, 1280, 1020)), directory + "/viewer-arranged.png");
	if (!viewer.Quit() || !saved)
		return 1;
	return FirstStartPictures(x, directory, program, env.SettingsPath()) ? 0 : 1;
}
