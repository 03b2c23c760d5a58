// Draws the viewer's eight windows, as it opens them on a sample log of half
// a year, side by side into one PNG with a title strip over each: the
// README's screenshot. Offscreen, in a temporary home, at a fixed present.
//
// Usage: viewer_screenshot OUTPUT.png
#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FixedTime.h"
#include "KitTesting.h"
#include "KobboApp.h"
#include "TempDir.h"
#include "Window.h"
#include "WindowImage.h"
#include "myLogfile.h"

namespace {

constexpr time_t kPresent = 1782381600;  // Thursday 2026-06-25 10:00:00 UTC
constexpr int kMargin = 12;
constexpr int kTitleHeight = 20;
constexpr int kSheetWidth = 760;

// Half a year of working days and weekends, with now and then a crash; the
// last run is in progress since this morning. A fixed sequence, so that the
// picture changes only when the program does.
std::vector<RecordSpec> SampleLog()
{
	std::vector<RecordSpec> records;
	uint32 seed = 20260625;
	auto next = [&seed](uint32 range) {
		seed = seed * 1103515245u + 12345u;
		return (seed >> 16) % range;
	};
	const time_t firstDay = kPresent - 10 * 3600 - 180 * 86400;
	for (int day = 0; day < 180; day++) {
		time_t midnight = firstDay + day * 86400;
		bool weekend = (day + 5) % 7 >= 5;  // the first day is a Saturday
		if (weekend && next(3) != 0)
			continue;
		int32 start = static_cast<int32>(midnight + (weekend ? 14 : 7) * 3600 + next(120) * 60);
		int32 length = static_cast<int32>((weekend ? 2 : 6) * 3600 + next(4 * 3600));
		records.push_back({start, LOG_START});
		records.push_back({start + length, next(11) == 0 ? LOG_CRASH : LOG_SHUTDOWN});
	}
	records.push_back({static_cast<int32>(kPresent - 2 * 3600 - 1500), LOG_START});
	return records;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
		return 2;
	}
	setenv("QT_QPA_PLATFORM", "offscreen", 1);
	setenv("TZ", "UTC", 1);
	tzset();
	IsolatedEnvironment env;
	WriteBytes(env.LogPath(), LogBytes(SampleLog()));
	test_clock::SetPresent(kPresent);

	auto* app = new KobboApp();
	kit::testing::ProcessPendingEvents();

	// The windows in slot order, flowed into rows.
	struct Placed {
		QImage image;
		QString title;
		QPoint at;
	};
	std::vector<Placed> placed;
	int x = kMargin;
	int y = kMargin;
	int rowHeight = 0;
	int width = 0;
	for (int32 k = 0; k < kWindowSlotCount; k++) {
		BWindow* window = app->Slot(k).window;
		kit::WindowImage picture(window);
		QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
		for (int32 py = 0; py < picture.Height(); py++) {
			for (int32 px = 0; px < picture.Width(); px++) {
				rgb_color c = picture.PixelAt(px, py);
				image.setPixel(px, py, qRgba(c.red, c.green, c.blue, c.alpha));
			}
		}
		if (x > kMargin && x + image.width() > kSheetWidth) {
			x = kMargin;
			y += rowHeight + kMargin;
			rowHeight = 0;
		}
		placed.push_back({image, QString::fromUtf8(window->Title()), QPoint(x, y)});
		x += image.width() + kMargin;
		width = std::max(width, x);
		rowHeight = std::max(rowHeight, kTitleHeight + image.height());
	}

	QImage sheet(width, y + rowHeight + kMargin, QImage::Format_ARGB32);
	sheet.fill(QColor(72, 96, 120));
	QPainter painter(&sheet);
	QFont font = painter.font();
	font.setPixelSize(12);
	font.setBold(true);
	painter.setFont(font);
	for (const Placed& window : placed) {
		QRect strip(window.at, QSize(window.image.width(), kTitleHeight));
		painter.fillRect(strip, QColor(255, 203, 0));
		painter.setPen(Qt::black);
		painter.drawText(strip.adjusted(6, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
			window.title);
		painter.drawImage(window.at + QPoint(0, kTitleHeight), window.image);
	}
	painter.end();

	bool saved = sheet.save(QString::fromLocal8Bit(argv[1]), "PNG");
	app->PostMessage(B_QUIT_REQUESTED);
	kit::testing::ProcessPendingEvents();
	delete app;
	if (!saved) {
		std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
		return 1;
	}
	return 0;
}
