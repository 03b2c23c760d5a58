// Pictures of windows, offscreen, with the host controls in them.
#include <QImage>

#include "KitFixture.h"
#include "MenuBar.h"
#include "WindowImage.h"

namespace {

constexpr rgb_color kRed = {240, 0, 0, 255};

using Images = KitTest;

// A window that was never shown, with a menu bar over a red view.
BWindow* unshown_window()
{
	auto* window = new SpyWindow(BRect(50, 50, 249, 149));
	auto* bar = new BMenuBar(window->Bounds(), nullptr);
	bar->AddItem(new BMenu("File"));
	window->AddChild(bar);
	// Rectangles include their right and bottom edges: 0 to 199 is 200 pixels, and the row after
	// the bar's bottom is the first one free.
	auto* view = new BView(BRect(0, bar->Frame().bottom + 1, 199, 99), "red", B_FOLLOW_ALL, 0);
	view->SetViewColor(kRed);
	window->AddChild(view);
	return window;
}

TEST_F(Images, PictureOfAnUnshownWindowHoldsItsViewsAndControls)
{
	BWindow* window = unshown_window();
	kit::WindowImage image(window);
	ASSERT_EQ(image.Width(), 200);
	ASSERT_EQ(image.Height(), 100);
	EXPECT_EQ(image.PixelAt(100, 99), kRed);
	int barBottom = static_cast<int>(window->KeyMenuBar()->Frame().bottom);
	bool barPainted = false;
	// Compared with the bar's empty right end instead of a fixed colour, so the check does not
	// depend on font or theme. The rows stop at the bar's bottom, or the red view would count as
	// paint.
	for (int32 y = 0; y <= barBottom; y++) {
		for (int32 x = 0; x < 60; x++)
			barPainted = barPainted || image.PixelAt(x, y) != image.PixelAt(199, 0);
	}
	EXPECT_TRUE(barPainted) << "the menu bar's title is in the picture";
	EXPECT_EQ(image.PixelAt(-1, 0), (rgb_color{0, 0, 0, 0})) << "outside: nothing";
	EXPECT_TRUE(window->IsHidden()) << "taking the picture shows nothing";
}

TEST_F(Images, SavedPictureReadsBackAsTheSamePixels)
{
	BWindow* window = unshown_window();
	kit::WindowImage image(window);
	std::string path = env.Dir().File("window.png");
	ASSERT_EQ(image.SavePNG(path.c_str()), B_OK);
	QImage saved(QString::fromStdString(path));
	// A picture that failed to load has width 0, so this stops the test before a pixel is read
	// from it.
	ASSERT_EQ(saved.width(), 200);
	EXPECT_EQ(saved.pixelColor(100, 99), QColor(240, 0, 0));
	// Saving makes no directories on the way to the file.
	EXPECT_EQ(image.SavePNG(env.Dir().File("missing/dir/window.png").c_str()), B_IO_ERROR);
	EXPECT_EQ(image.SavePNG(nullptr), B_BAD_VALUE);
}

} // namespace
