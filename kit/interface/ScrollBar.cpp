/*
 * Keeps a bar's value inside its range and spreads each change to the host widget, the target's
 * scroll position and the ValueChanged hook. A registry of the existing bars links the other way,
 * so a view can find, update or detach the bars that point at it. Both directions meet in
 * SetValue, which stops when nothing changes.
 */
#include "ScrollBar.h"

#include <algorithm>
#include <vector>

#include "ScrollBarHost.h"
#include "ScrollTargets.h"
#include "ViewHost.h"

namespace {

// Every scroll bar that exists; there are few.
std::vector<BScrollBar*>& all_bars()
{
	static std::vector<BScrollBar*> bars;
	return bars;
}

uint32 resizing_mode_for(orientation direction)
{
	return direction == B_HORIZONTAL ? (B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM)
									 : (B_FOLLOW_TOP_BOTTOM | B_FOLLOW_RIGHT);
}

} // namespace

namespace kit {

BScrollBar* scroll_bar_of(const BView* target, orientation direction)
{
	for (BScrollBar* bar : all_bars()) {
		if (bar->Target() == target && bar->Orientation() == direction)
			return bar;
	}
	return nullptr;
}

// A position outside a bar's range is clamped, and a bar whose value changes by that scrolls the
// target to the limit.
void sync_scroll_bars(const BView* target)
{
	for (BScrollBar* bar : all_bars()) {
		if (bar->Target() == target)
			bar->SetValue(
				bar->Orientation() == B_HORIZONTAL ? target->LeftTop().x : target->LeftTop().y);
	}
}

void forget_scroll_target(const BView* target)
{
	// SetTarget changes just the pointer, so the list stays intact during the loop.
	for (BScrollBar* bar : all_bars()) {
		if (bar->Target() == target)
			bar->SetTarget(nullptr);
	}
}

} // namespace kit

BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
	orientation direction)
	: BView(frame, name, resizing_mode_for(direction), B_WILL_DRAW),
	  fTarget(target),
	  fOrientation(direction),
	  fMin(min),
	  fMax(std::max(min, max))
{
	all_bars().push_back(this);
}

BScrollBar::~BScrollBar()
{
	auto& bars = all_bars();
	bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
}

void BScrollBar::SetRange(float min, float max)
{
	fMin = min;
	// A maximum below the minimum collapses the range: 10 and 5 give 10 to 10, which keeps
	// std::clamp valid.
	fMax = std::max(min, max);
	if (fHost != nullptr)
		fHost->Update();
	// Fits the old value to the new range: 80 in 0 to 50 becomes 50 and scrolls the target. An
	// unchanged value returns early, hence the host update before.
	SetValue(fValue);
}

void BScrollBar::GetRange(float* min, float* max) const
{
	if (min != nullptr)
		*min = fMin;
	if (max != nullptr)
		*max = fMax;
}

void BScrollBar::SetProportion(float proportion)
{
	fProportion = std::clamp(proportion, 0.0f, 1.0f);
	if (fHost != nullptr)
		fHost->Update();
}

void BScrollBar::SetSteps(float smallStep, float largeStep)
{
	fSmallStep = smallStep;
	fLargeStep = largeStep;
	if (fHost != nullptr)
		fHost->Update();
}

void BScrollBar::GetSteps(float* smallStep, float* largeStep) const
{
	if (smallStep != nullptr)
		*smallStep = fSmallStep;
	if (largeStep != nullptr)
		*largeStep = fLargeStep;
}

void BScrollBar::SetValue(float value)
{
	value = std::clamp(value, fMin, fMax);
	if (value == fValue)
		return;
	// Stored before anyone is told, so a call coming back with the same value ends at the test
	// above.
	fValue = value;
	if (fHost != nullptr)
		fHost->Update();
	if (fTarget != nullptr) {
		// Starts from the current position so that the other axis keeps its scroll.
		BPoint scroll = fTarget->LeftTop();
		if (fOrientation == B_HORIZONTAL)
			scroll.x = value;
		else
			scroll.y = value;
		fTarget->ScrollTo(scroll);
	}
	ValueChanged(value);
}

void BScrollBar::SetTarget(BView* target)
{
	fTarget = target;
}

void BScrollBar::ValueChanged(float)
{
}

void BScrollBar::AttachedToWindow()
{
	LayoutChanged();
}

void BScrollBar::LayoutChanged()
{
	kit::follow_view(this, fHost);
}
