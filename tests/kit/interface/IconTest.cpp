// What the desktop learns of the program: the name of its desktop entry and
// its windows' icon, drawn from the program's resource icons (icons.appres).
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "KitFixture.h"

namespace {

using Desktop = KitTest;

TEST_F(Desktop, DesktopFileNameIsTheProgramsName)
{
	auto* window = new SpyWindow();
	window->Show();
	std::string name = QGuiApplication::desktopFileName().toStdString();
	EXPECT_EQ(name, QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString())
		<< "the executable's base name";
	// Spelled out as well, so the name is held to a constant and not only to the running file;
	// renaming this test program means changing it here.
	EXPECT_EQ(name, "interface_icon_tests");
}

TEST_F(Desktop, WindowsCarryTheResourceIconsInThePalettesColours)
{
	auto* window = new SpyWindow();
	window->Show();
	QIcon icon = kit::testing::HostWindow(window)->windowIcon();
	std::vector<std::pair<int, int>> sizes;
	for (QSize size : icon.availableSizes())
		sizes.emplace_back(size.width(), size.height());
	// The order counts as well as the sizes: the small icon comes first.
	EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{16, 16}, {32, 32}}));
	// The first pixels and the last one, (31, 31) or (15, 15), pin down both ends of each icon, so
	// a shifted or reversed image is caught.
	struct {
		int size;
		int x;
		int y;
		QColor colour;
		const char* letter;
	} cases[] = {
		{32, 0, 0, QColor(0, 0, 0), "# black"},
		{32, 1, 0, QColor(255, 168, 160), "w light edge"},
		{32, 2, 0, QColor(224, 40, 32), "r bar"},
		{32, 3, 0, QColor(112, 16, 16), "d dark edge"},
		{32, 4, 0, QColor(0, 0, 0, 0), ". transparent"},
		{32, 31, 31, QColor(224, 40, 32), "r in the last pixel: rows are in order"},
		{32, 30, 31, QColor(0, 0, 0, 0), ". before it"},
		{16, 0, 0, QColor(112, 16, 16), "d of the small icon"},
		{16, 1, 0, QColor(255, 168, 160), "w of the small icon"},
		{16, 2, 0, QColor(0, 0, 0, 0), ". of the small icon"},
		{16, 15, 15, QColor(0, 0, 0), "# in the small icon's last pixel"},
	};
	for (const auto& c : cases) {
		QImage image = icon.pixmap(QSize(c.size, c.size)).toImage();
		// QIcon may give a pixmap smaller than asked for, so the size is settled before pixels
		// such as (31, 31) are read.
		ASSERT_EQ(image.width(), c.size) << c.letter;
		ASSERT_EQ(image.height(), c.size) << c.letter;
		QColor shown = image.pixelColor(c.x, c.y);
		// Under zero alpha the other channels show nothing, so only alpha counts. Other pixels
		// compare as text, alpha first: QColor(224, 40, 32) becomes #ffe02820.
		if (c.colour.alpha() == 0)
			EXPECT_EQ(shown.alpha(), 0) << c.letter;
		else
			EXPECT_EQ(shown.name(QColor::HexArgb).toStdString(),
				c.colour.name(QColor::HexArgb).toStdString())
				<< c.letter;
	}
}

} // namespace
