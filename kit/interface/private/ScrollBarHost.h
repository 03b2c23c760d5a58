// The host widget of a BScrollBar: a QScrollBar on the window's canvas.
// Kit-internal.
#pragma once

#include <QPointer>
#include <QScrollBar>

class BScrollBar;
class QWidget;

namespace kit {

class ScrollBarHost {
public:
	ScrollBarHost(BScrollBar* bar, QWidget* canvas);
	~ScrollBarHost();
	ScrollBarHost(const ScrollBarHost&) = delete;
	ScrollBarHost& operator=(const ScrollBarHost&) = delete;

	// Takes range, proportion, steps and value from the bar.
	void Update();
	void Place();
	QScrollBar* Widget() const { return fWidget; }

	// The host widget of bar, or null while bar is in no window.
	static QScrollBar* WidgetOf(const BScrollBar* bar);

	// The host's page step: the visible extent that the proportion implies
	// (it sets the length of the slider), else the large step.
	static int PageStep(const BScrollBar* bar);

private:
	BScrollBar* fBar;
	QPointer<QScrollBar> fWidget;
	bool fUpdating = false;
};

} // namespace kit
