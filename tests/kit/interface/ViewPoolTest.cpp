// Views from the kit's pool: a deleted view's block goes to the next view of
// its size, whichever base it was deleted through, and to no other size.
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

#include "View.h"
#include "ViewPool.h"

namespace {

// Larger than a BView by its padding.
class WideView : public BView {
public:
	WideView() : BView(BRect(0, 0, 9, 9), nullptr, B_FOLLOW_NONE, 0) {}
	char padding[40] = {};
};

BView* plain_view()
{
	return new BView(BRect(0, 0, 9, 9), nullptr, B_FOLLOW_NONE, 0);
}

TEST(ViewPool, AFreedBlockGoesToTheNextViewOfItsSize)
{
	if (!kit::kPoolsViews)
		GTEST_SKIP() << "under AddressSanitizer every view comes from the heap";
	BView* plain = plain_view();
	BView* wide = new WideView;
	void* const plainBlock = plain;
	void* const wideBlock = wide;
	delete wide; // through BView*, with WideView's size
	delete plain;
	BView* nextPlain = plain_view();
	EXPECT_EQ(static_cast<void*>(nextPlain), plainBlock);
	BView* nextWide = new WideView;
	EXPECT_EQ(static_cast<void*>(nextWide), wideBlock);
	delete nextPlain;
	delete nextWide;
}

// Thousands at once (a chart's bars), written whole, none overlapping.
TEST(ViewPool, ManyViewsEachHaveTheirOwnBlock)
{
	std::vector<std::unique_ptr<BView>> views;
	for (int i = 0; i < 5000; i++) {
		views.emplace_back(i % 3 == 0 ? static_cast<BView*>(new WideView) : plain_view());
		views.back()->MoveTo(static_cast<float>(i), 0);
		if (auto* wide = dynamic_cast<WideView*>(views.back().get()))
			wide->padding[39] = static_cast<char>(i);
	}
	std::vector<std::pair<const char*, size_t>> spans;
	for (const auto& view : views) {
		const size_t size = dynamic_cast<WideView*>(view.get()) ? sizeof(WideView) : sizeof(BView);
		spans.emplace_back(reinterpret_cast<const char*>(view.get()), size);
	}
	std::sort(spans.begin(), spans.end());
	for (size_t i = 1; i < spans.size(); i++)
		ASSERT_LE(spans[i - 1].first + spans[i - 1].second, spans[i].first);
	for (size_t i = 0; i < views.size(); i++) {
		EXPECT_EQ(views[i]->Frame().left, static_cast<float>(i));
		if (auto* wide = dynamic_cast<WideView*>(views[i].get())) {
			EXPECT_EQ(wide->padding[39], static_cast<char>(i));
		}
	}
}

} // namespace
