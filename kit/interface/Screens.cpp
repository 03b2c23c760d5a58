#include "Screens.h"

#include <QGuiApplication>
#include <QScreen>

#include "HostApplication.h"

namespace kit {

std::vector<BRect> screen_frames()
{
	ensure_host_application();
	std::vector<BRect> frames;
	for (const QScreen* screen : QGuiApplication::screens()) {
		const QRect area = screen->geometry();
		frames.emplace_back(area.left(), area.top(), area.right(), area.bottom());
	}
	return frames;
}

} // namespace kit
