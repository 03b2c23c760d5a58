// A top-level window: one host window with one canvas on which its view tree
// is painted. Its messages go through the program's one FIFO queue.
#pragma once

#include <memory>

#include "Looper.h"
#include "View.h"

class BMenuBar;

namespace kit {
class WindowBackend;
}

class BWindow : public BLooper {
public:
	// frame in screen coordinates: the content area, without the host's
	// decorations. type B_TITLED_WINDOW; flags 0; workspace 0, the current.
	BWindow(BRect frame, const char* title, window_type type, uint32 flags,
		uint32 workspace = B_CURRENT_WORKSPACE);
	// Deletes the views with the window.
	~BWindow() override;

	// Shows the window; the first Show() puts it on the screen.
	void Show();
	// Returns once the window shown last has been drawn on the screen, or
	// after a quarter of a second. Nothing of the program runs meanwhile.
	void Sync();
	void Hide();
	bool IsHidden() const;
	// Brings the window to the front. Harmless on a window that is going away.
	void Activate(bool active = true);
	bool IsActive() const;

	// The content area in screen coordinates; Bounds() the same at 0, 0.
	BRect Frame() const;
	BRect Bounds() const;
	void MoveTo(BPoint where);
	void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
	void ResizeTo(float width, float height);

	const char* Title() const;
	void SetTitle(const char* title);

	// Views directly in the window. Adding attaches the view and its children
	// (AttachedToWindow, parents before children).
	void AddChild(BView* child, BView* before = nullptr);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* name) const;

	// The first menu bar added to the window: its items' shortcuts work
	// anywhere in the window.
	BMenuBar* KeyMenuBar() const;

	// When the user closes the window (its close button, or Ctrl+W),
	// QuitRequested() runs at once and, when it answers true, Quit().
	// Hides the window at once; it is deleted once the messages already
	// queued have been handled, and counts in CountWindows() until then.
	void Quit() override;
	// B_WINDOW_ACTIVATED brings the window to the front.
	void DispatchMessage(BMessage* message) override;

private:
	friend class BMenuBar;
	friend class BView;
	friend class kit::WindowBackend;

	// The invisible top view that holds the window's views.
	BView* fTopView = nullptr;
	std::unique_ptr<kit::WindowBackend> fBackend;
	BView* fKeyMenuBar = nullptr; // a BMenuBar
};
