// A scroll bar (a host widget at its view's frame). Moving it scrolls its
// target: a horizontal bar sets the target's horizontal scroll position to its
// value, a vertical one the vertical position. A BListView target sets its
// bars' range, proportion and steps itself, from the lines it lays out.
#pragma once

#include <memory>

#include "View.h"

namespace kit {
class ScrollBarHost;
}

class BScrollBar : public BView {
public:
	BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
		orientation direction);
	~BScrollBar() override;

	void SetRange(float min, float max);
	void GetRange(float* min, float* max) const;
	// The visible share of the target's extent, 0 to 1.
	void SetProportion(float proportion);
	float Proportion() const { return fProportion; }
	void SetSteps(float smallStep, float largeStep);
	void GetSteps(float* smallStep, float* largeStep) const;
	// Clamped to the range; scrolls the target.
	void SetValue(float value);
	float Value() const { return fValue; }

	BView* Target() const { return fTarget; }
	void SetTarget(BView* target);
	orientation Orientation() const { return fOrientation; }

	// Hook: called after the value changed; the default does nothing more.
	virtual void ValueChanged(float newValue);

protected:
	void AttachedToWindow() override;
	void LayoutChanged() override;

private:
	friend class kit::ScrollBarHost;

	BView* fTarget;
	orientation fOrientation;
	float fMin;
	float fMax;
	float fValue = 0;
	float fProportion = 0;
	float fSmallStep = 1;
	float fLargeStep = 10;
	std::unique_ptr<kit::ScrollBarHost> fHost;
};
