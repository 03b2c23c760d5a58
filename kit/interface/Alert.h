// A message box with up to three buttons.
#pragma once

#include <string>

#include "SupportDefs.h"

enum button_width { B_WIDTH_AS_USUAL = 0, B_WIDTH_FROM_WIDEST = 1, B_WIDTH_FROM_LABEL = 2 };

enum alert_type {
	B_EMPTY_ALERT = 0,
	B_INFO_ALERT = 1,
	B_IDEA_ALERT = 2,
	B_WARNING_ALERT = 3,
	B_STOP_ALERT = 4,
};

class BAlert {
public:
	BAlert(const char* title, const char* text, const char* button0, const char* button1 = nullptr,
		const char* button2 = nullptr, button_width width = B_WIDTH_AS_USUAL,
		alert_type type = B_INFO_ALERT);
	~BAlert();
	BAlert(const BAlert&) = delete;
	BAlert& operator=(const BAlert&) = delete;

	// Shows the alert and waits for a button; answers its index (0 to 2), or
	// -1 when the alert was closed otherwise. The windows stay usable
	// meanwhile, while the program's message queue is held: what is posted
	// in the meantime is handled, in order, after Go() returns. Deletes the
	// alert before it returns.
	int32 Go();

	const char* Title() const { return fTitle.c_str(); }
	const char* Text() const { return fText.c_str(); }
	int32 CountButtons() const;
	const char* ButtonLabel(int32 index) const;
	alert_type Type() const { return fType; }

	// For tests: the alert that Go() is showing now, or null.
	static BAlert* Current();
	// For tests: presses button index of the alert being shown.
	void Press(int32 index);

private:
	std::string fTitle;
	std::string fText;
	std::string fButtons[3];
	alert_type fType;
	void* fBox = nullptr; // the host message box while Go() runs
};
