// Writes the viewer's desktop icons from the palette icons of its resources,
// so that the two never differ: hicolor/16x16/apps/uptraq.png and
// hicolor/32x32/apps/uptraq.png pixel for pixel, and
// hicolor/scalable/apps/uptraq.svg with one rectangle per run of equal
// pixels of the 32 x 32 icon.
//
// Usage: uptraq_make_icons OUTPUT_DIRECTORY
#include <QColor>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTextStream>
#include <cstdio>

#include "IconImage.h"
#include "ProgramResources.h"

namespace {

bool write_png(const QString& path, const uint8* pixels, int size)
{
	return kit::icon_image(pixels, size).save(path, "PNG");
}

// Takes size * size palette indices, row by row. A row that starts 0 0 3 3 3 gives a run of 2 at x
// 0 and one of 3 at x 2; a run ends with its row at the latest.
bool write_svg(const QString& path, const uint8* pixels, int size)
{
	QFile file(path);
	if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
		return false;
	QTextStream out(&file);
	out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
		<< "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
		<< "\" viewBox=\"0 0 " << size << ' ' << size << "\" shape-rendering=\"crispEdges\">\n";
	for (int y = 0; y < size; y++) {
		int x = 0;
		while (x < size) {
			uint8 index = pixels[y * size + x];
			int run = 1;
			// The bound is tested before the pixel is read, otherwise the end of the last row
			// would read past the array.
			while (x + run < size && pixels[y * size + x + run] == index)
				run++;
			QColor colour = kit::icon_colour(index);
			// A fully transparent run writes no rectangle, but x still moves past it below.
			if (colour.alpha() != 0) {
				out << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << run
					<< "\" height=\"1\" fill=\"" << colour.name() << "\"/>\n";
			}
			x += run;
		}
	}
	out << "</svg>\n";
	return out.status() == QTextStream::Ok && file.flush();
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
		// 2 stands for wrong usage, 1 for any later failure.
		return 2;
	}
	const kit::AppResources& resources = kit::program_resources();
	// Checked before any directory is made, so a program without icons leaves nothing behind.
	if (resources.largeIcon == nullptr || resources.miniIcon == nullptr) {
		std::fprintf(stderr, "%s: the program's resources carry no icons\n", argv[0]);
		return 1;
	}
	QDir root(QString::fromLocal8Bit(argv[1]));
	const QString theme = "hicolor/%1/apps";
	for (const char* size : {"16x16", "32x32", "scalable"}) {
		// mkpath() makes missing parents too and succeeds for a directory that exists, so the
		// program can run again over its own output.
		if (!root.mkpath(theme.arg(size))) {
			std::fprintf(stderr, "%s: cannot make %s\n", argv[0], argv[1]);
			return 1;
		}
	}
	// Stops at the first file that fails: those written before it stay, those after it are not
	// tried.
	bool written
		= write_png(root.filePath(theme.arg("16x16") + "/uptraq.png"), resources.miniIcon, 16)
		&& write_png(root.filePath(theme.arg("32x32") + "/uptraq.png"), resources.largeIcon, 32)
		&& write_svg(root.filePath(theme.arg("scalable") + "/uptraq.svg"), resources.largeIcon, 32);
	if (!written) {
		std::fprintf(stderr, "%s: cannot write the icons under %s\n", argv[0], argv[1]);
		return 1;
	}
	return 0;
}
