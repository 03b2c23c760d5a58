#include "WindowImage.h"

#include <QBuffer>
#include <QImage>
#include <QSaveFile>
#include <QWidget>
#include <cmath>

#include "Window.h"
#include "WindowBackend.h"

namespace kit {

namespace {
// Qt takes a PNG quality of q as zlib level (100 - q) * 9 / 91: 80 is level 1.
constexpr int kPngQuality = 80;
} // namespace

WindowImage::WindowImage(BWindow* window)
{
	if (window == nullptr)
		return;
	QWidget* host = WindowBackend::Of(window)->HostWidget();
	QImage image(host->size(), QImage::Format_ARGB32);
	image.fill(Qt::transparent);
	// Text is measured at the screen's resolution: drawn at the same one.
	image.setDotsPerMeterX(static_cast<int>(std::lround(host->logicalDpiX() / 0.0254)));
	image.setDotsPerMeterY(static_cast<int>(std::lround(host->logicalDpiY() / 0.0254)));
	host->render(&image);
	fWidth = image.width();
	fHeight = image.height();
	fPixels.resize(static_cast<size_t>(fWidth) * static_cast<size_t>(fHeight));
	for (int32 y = 0; y < fHeight; y++) {
		const auto* line = reinterpret_cast<const uint32*>(image.constScanLine(y));
		std::copy(line, line + fWidth, fPixels.begin() + static_cast<ptrdiff_t>(y) * fWidth);
	}
}

rgb_color WindowImage::PixelAt(int32 x, int32 y) const
{
	if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
		return rgb_color{0, 0, 0, 0};
	uint32 pixel
		= fPixels[static_cast<size_t>(y) * static_cast<size_t>(fWidth) + static_cast<size_t>(x)];
	return rgb_color{static_cast<uint8>(pixel >> 16), static_cast<uint8>(pixel >> 8),
		static_cast<uint8>(pixel), static_cast<uint8>(pixel >> 24)};
}

// The one place where a failure of the host's image writer becomes a status.
status_t WindowImage::EncodePNG(std::vector<uint8>* bytes) const
{
	if (bytes == nullptr)
		return B_BAD_VALUE;
	if (fPixels.empty())
		return B_NO_INIT;
	QImage image(reinterpret_cast<const uchar*>(fPixels.data()), fWidth, fHeight, fWidth * 4,
		QImage::Format_ARGB32);
	QByteArray encoded;
	QBuffer buffer(&encoded);
	// A light compression: charts are flat colour, which compresses well
	// anyway, and a long timeline is millions of pixels.
	if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG", kPngQuality))
		return B_ERROR;
	bytes->assign(encoded.begin(), encoded.end());
	return B_OK;
}

// QSaveFile checks every write and renames only a complete file: a full
// disk leaves the old file, or none, never a truncated one.
status_t WindowImage::SavePNG(const char* path) const
{
	if (path == nullptr)
		return B_BAD_VALUE;
	std::vector<uint8> bytes;
	if (status_t status = EncodePNG(&bytes); status != B_OK)
		return status;
	QSaveFile file(QString::fromUtf8(path));
	if (!file.open(QIODevice::WriteOnly)
		|| file.write(reinterpret_cast<const char*>(bytes.data()),
			   static_cast<qint64>(bytes.size()))
			!= static_cast<qint64>(bytes.size())
		|| !file.commit())
		return B_IO_ERROR;
	return B_OK;
}

} // namespace kit
