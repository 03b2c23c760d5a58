// The screens' areas and the decoration windows get, as the kit reads them
// from the host: here Qt's offscreen platform, which has no panels and
// frames each window with a 2-pixel edge.
#include <QWidget>

#include "KitFixture.h"
#include "Screens.h"

namespace {

using Screens = KitTest;

TEST_F(Screens, TheAvailableAreaOfEachScreenLiesInItsFrame)
{
	const std::vector<BRect> frames = kit::screen_frames();
	const std::vector<BRect> available = kit::available_screen_frames();
	ASSERT_FALSE(frames.empty());
	ASSERT_EQ(available.size(), frames.size());
	for (size_t i = 0; i < frames.size(); i++) {
		EXPECT_TRUE(available[i].IsValid());
		EXPECT_EQ(available[i] & frames[i], available[i]) << "screen " << i;
	}
}

// Before any window is shown the kit cannot know the decoration and assumes
// one; a shown window tells what it really is.
TEST_F(Screens, TheDecorationIsAssumedUntilAWindowShowsIt)
{
	auto* window = new SpyWindow();
	const kit::window_decoration before = kit::current_window_decoration();
	EXPECT_EQ(before.top, kit::kAssumedDecoration.top);
	EXPECT_EQ(before.left, kit::kAssumedDecoration.left);
	window->Show();
	Settle();
	const QWidget* host = kit::testing::HostWindow(window);
	const QRect content = host->geometry();
	const QRect frame = host->frameGeometry();
	ASSERT_NE(frame, content) << "the platform frames its windows";
	const kit::window_decoration shown = kit::current_window_decoration();
	EXPECT_EQ(shown.left, content.left() - frame.left());
	EXPECT_EQ(shown.top, content.top() - frame.top());
	EXPECT_EQ(shown.right, frame.right() - content.right());
	EXPECT_EQ(shown.bottom, frame.bottom() - content.bottom());
	window->Quit();
	Settle();
	EXPECT_EQ(kit::current_window_decoration().top, kit::kAssumedDecoration.top)
		<< "no window shown any more";
}

} // namespace
