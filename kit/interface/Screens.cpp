/*
 * Describes the display by asking Qt afresh on each call, so a changed screen or window shows in
 * the next answer. Each public function first makes sure that the host application exists, because
 * Qt's lists of screens and widgets depend on it.
 */
#include "Screens.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "HostApplication.h"

namespace kit {

namespace {

BRect to_brect(const QRect& area)
{
	// QRect::right() is left + width - 1, so a screen 1920 wide at 0 runs from 0 to 1919.
	return BRect(area.left(), area.top(), area.right(), area.bottom());
}

} // namespace

std::vector<BRect> screen_frames()
{
	ensure_host_application();
	std::vector<BRect> frames;
	for (const QScreen* screen : QGuiApplication::screens())
		frames.push_back(to_brect(screen->geometry()));
	return frames;
}

std::vector<BRect> available_screen_frames()
{
	ensure_host_application();
	std::vector<BRect> frames;
	for (const QScreen* screen : QGuiApplication::screens())
		frames.push_back(to_brect(screen->availableGeometry()));
	return frames;
}

window_decoration current_window_decoration()
{
	ensure_host_application();
	bool shown = false;
	window_decoration widest;
	for (const QWidget* widget : QApplication::topLevelWidgets()) {
		if (widget->windowType() != Qt::Window || !widget->isVisible())
			continue;
		shown = true;
		const QRect content = widget->geometry();
		const QRect frame = widget->frameGeometry();
		// Each side is a distance outward from the content: content top 132 and frame top 100 give
		// 32.
		widest.left = std::max(widest.left, static_cast<float>(content.left() - frame.left()));
		widest.top = std::max(widest.top, static_cast<float>(content.top() - frame.top()));
		widest.right = std::max(widest.right, static_cast<float>(frame.right() - content.right()));
		widest.bottom
			= std::max(widest.bottom, static_cast<float>(frame.bottom() - content.bottom()));
	}
	// The flag tells undecorated windows, whose widths are truly 0, from no window at all.
	return shown ? widest : kAssumedDecoration;
}

} // namespace kit
