// The host side of a BWindow: a top-level Qt widget with one canvas on which
// the window's view tree is painted. Kit-internal.
#pragma once

#include <string>
#include <vector>

#include "Rect.h"
#include "Window.h"

class BView;
class BWindow;
class QPainter;
class QPoint;
class QRect;
class QRegion;
class QString;
class QWheelEvent;
class QWidget;

namespace kit {

class HostWindow;
class Canvas;

class WindowBackend {
public:
	WindowBackend(BWindow* window, BRect frame, const char* title);
	~WindowBackend();
	WindowBackend(const WindowBackend&) = delete;
	WindowBackend& operator=(const WindowBackend&) = delete;

	static WindowBackend* Of(const BWindow* window) { return window->fBackend.get(); }

	BWindow* Window() const { return fWindow; }
	QWidget* HostWidget() const;
	QWidget* Canvas() const;
	// The view that holds the window's views; null while the window is going.
	BView* TopView() const { return fTopView; }
	void SetTopView(BView* view) { fTopView = view; }

	BRect Frame() const;
	void SetFrame(BRect frame);
	const char* Title() const { return fTitle.c_str(); }
	void SetTitle(const char* title);

	void Show();
	// Returns once the canvas has been painted since the last Show(), or
	// after maxMilliseconds; only the host's own events are handled meanwhile.
	void WaitUntilDrawn(int maxMilliseconds);
	void Hide();
	bool IsHidden() const { return !fShown; }
	void Activate();
	bool IsActive() const;

	// Marks a canvas area for painting; the areas marked until the event
	// loop comes round are painted together.
	void Invalidate(BRect canvasRect);
	void Paint(QPainter& painter, const QRegion& area);
	void Painted() { fDrawn = true; }

	// A wheel or touchpad scroll over the canvas moves the scroll bar of the
	// view under the pointer, or of the nearest view above it that one
	// targets: one that scrolls the wheel's way if there is one, else the
	// other (a vertical wheel moves a horizontal-only bar).
	void Wheel(QWheelEvent* event);
	// The tooltip for a point of the canvas and the canvas area it belongs
	// to: a list row's own, else that of the deepest view under the point
	// that answers one (GetToolTipAt), asking its ancestors in turn; empty
	// for none.
	QString ToolTipAt(QPoint point, QRect* area) const;
	// The user closes the window: QuitRequested() now, Quit() if it agrees.
	void UserClose();
	// The host window got a new size (width and height in pixels).
	void HostResized(int width, int height);

private:
	void Flush();

	BWindow* fWindow;
	HostWindow* fHost;
	kit::Canvas* fCanvas;
	BView* fTopView = nullptr;
	std::string fTitle;
	bool fShown = false;
	bool fDrawn = false;
	std::vector<BRect> fDirty;
	bool fFlushPosted = false;
};

} // namespace kit
