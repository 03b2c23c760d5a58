/*
 * Ties a message looper, a host window and a view tree together. Frame, title and visibility are
 * asked of the backend, while calls about children go to an internal top view that covers the
 * content area. The backend must exist before the top view and outlive it, because views consult
 * it when they ask for a repaint. Quitting hides the window and leaves the rest to the looper.
 */
#include "Window.h"

#include <set>
#include <string>

#include "AppDefs.h"
#include "Application.h"
#include "ApplicationAccess.h"
#include "HostApplication.h"
#include "MenuBar.h"
#include "WindowBackend.h"

namespace {

// BLooper keeps the name pointer it is given; titles may come from buffers
// that do not live as long as the window.
const char* lasting_name(const char* title)
{
	static std::set<std::string> names;
	// Elements of a std::set stay put as it grows and nothing is erased, so the pointer stays
	// valid; equal titles share one copy.
	return names.insert(title != nullptr ? title : "").first->c_str();
}

} // namespace

BWindow::BWindow(BRect frame, const char* title, window_type, uint32, uint32)
	: BLooper(lasting_name(title))
{
	kit::ensure_host_application();
	fBackend = std::make_unique<kit::WindowBackend>(this, frame, title);
	fTopView = new BView(Bounds(), nullptr, B_FOLLOW_ALL, 0);
	fTopView->fViewColor = B_PANEL_BACKGROUND_GREY;
	// Set directly, so no AttachedToWindow() runs for the top view; from here on its AddChild()
	// attaches children at once.
	fTopView->fWindow = this;
	fBackend->SetTopView(fTopView);
	if (be_app != nullptr)
		kit::ApplicationAccess::RegisterWindow(be_app, this);
}

BWindow::~BWindow()
{
	if (be_app != nullptr)
		kit::ApplicationAccess::UnregisterWindow(be_app, this);
	fKeyMenuBar = nullptr;
	// With no top view, WindowOffset() fails for the views being deleted, so they ask for no
	// repaint.
	fBackend->SetTopView(nullptr);
	delete fTopView;
	fBackend.reset();
}

void BWindow::Show()
{
	fBackend->Show();
}

void BWindow::Sync()
{
	fBackend->WaitUntilDrawn(250);
}

void BWindow::Hide()
{
	fBackend->Hide();
}

bool BWindow::IsHidden() const
{
	return fBackend->IsHidden();
}

void BWindow::Activate(bool active)
{
	if (active && !IsQuitting())
		fBackend->Activate();
}

bool BWindow::IsActive() const
{
	return fBackend->IsActive();
}

BRect BWindow::Frame() const
{
	return fBackend->Frame();
}

BRect BWindow::Bounds() const
{
	return Frame().OffsetToCopy(B_ORIGIN);
}

void BWindow::MoveTo(BPoint where)
{
	fBackend->SetFrame(Frame().OffsetToCopy(where));
}

// The views are laid out at once, not when the host reports the new size.
void BWindow::ResizeTo(float width, float height)
{
	BRect frame = Frame();
	frame.right = frame.left + width;
	frame.bottom = frame.top + height;
	fBackend->SetFrame(frame);
	// Read back from the backend, so that the views are laid out to the size it reports.
	BRect bounds = Bounds();
	fTopView->ResizeTo(bounds.Width(), bounds.Height());
}

const char* BWindow::Title() const
{
	return fBackend->Title();
}

void BWindow::SetTitle(const char* title)
{
	fBackend->SetTitle(title);
}

void BWindow::AddChild(BView* child, BView* before)
{
	fTopView->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child)
{
	return fTopView->RemoveChild(child);
}

int32 BWindow::CountChildren() const
{
	return fTopView->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const
{
	return fTopView->ChildAt(index);
}

BView* BWindow::FindView(const char* name) const
{
	return fTopView->FindView(name);
}

BMenuBar* BWindow::KeyMenuBar() const
{
	return static_cast<BMenuBar*>(fKeyMenuBar);
}

void BWindow::Quit()
{
	if (IsQuitting())
		return;
	fBackend->Hide();
	BLooper::Quit();
}

void BWindow::DispatchMessage(BMessage* message)
{
	// Handled here alone and not passed on to BLooper; Activate() ignores it while the window is
	// quitting.
	if (message->what == B_WINDOW_ACTIVATED) {
		Activate(true);
		return;
	}
	BLooper::DispatchMessage(message);
}
