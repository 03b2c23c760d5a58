// One bar of a chart: a view filled with its view colour, with a caption in
// its lower end (across or turned) and a one-pixel raised frame in a lighter
// and a darker shade of that colour. It carries the column's value and
// divisor for the chart view; its size and place come from the chart view.
#pragma once

#include <View.h>
#include <string>

class myShadowBox : public BView {
public:
	myShadowBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	~myShadowBox() override;

	// Written and read by the chart view, which shows value / divisor.
	int32 value = 0;
	int32 divisor = 1;

	// Keeps a copy of text (not null).
	void SetText(const char* text);
	// Moves and resizes the bar to frame (parent's coordinates), calling the
	// platform only for what changes.
	void SetRect(BRect frame);
	// Turns the caption counter-clockwise: at 90 it reads bottom to top.
	void SetTextRotation(float degrees);
	void CalcTextPoint();

	void Draw(BRect updateRect) override;

	// Null until a text is set.
	const char* Text() const { return hasText ? text.c_str() : nullptr; }
	float Rotation() const { return rotation; }
	rgb_color TextColor() const { return kCaptionColor; }
	BPoint TextPoint() const { return textPoint; }
	// Whether the caption's place is computed anew at the next drawing.
	bool NeedsRecalc() const { return recalc; }

	// Black: on the bar's red (240, 0, 0) it reads better than white.
	static constexpr rgb_color kCaptionColor = {0, 0, 0, 255};

protected:
	// The two platform calls of SetRect, apart so that a test can count them.
	virtual void MoveFrameTo(float left, float top);
	virtual void ResizeFrameTo(float width, float height);

private:
	std::string text;
	float rotation = 0;
	BPoint textPoint;
	// Last, where they fill what the others leave: a timeline has thousands.
	bool recalc = false;
	bool hasText = false;
};
