// What tests need to drive windows without BApplication::Run(). Not part of
// the application API; link kit_interface_testing.
#pragma once

#include <string>

#include "Rect.h"

class BMenuItem;
class BWindow;
class QWidget;

namespace kit::testing {

// Handles pending host events (painting, input, timers) and the program's
// queue, in turn, until both are idle.
void ProcessPendingEvents();

// The window's top-level host widget, for Qt Test's input functions.
QWidget* HostWindow(BWindow* window);
// Makes the window the active one, as a click on it would: keys go to it.
void MakeActive(BWindow* window);
// The user closes the window with its close button.
void CloseByUser(BWindow* window);

// Picks the item as a click in its open menu would; false when the item has
// no host action (its bar is in no window) or is disabled.
bool PickMenuItem(BMenuItem* item);
// What the item's host action shows: a check mark, and its tooltip.
bool HostShowsMark(const BMenuItem* item);
std::string HostToolTip(const BMenuItem* item);
// The keys of the item's shortcut in Qt's portable text ("Ctrl+Shift+D"),
// empty without one.
std::string ShortcutText(const BMenuItem* item);
// Types keys (portable text, as ShortcutText answers) in the active window.
void TypeKeys(BWindow* window, const char* keys);

// The tooltip the window shows while the pointer rests on point (in the
// window's own coordinates, as Bounds()); empty for none.
std::string ToolTipAt(BWindow* window, BPoint point);

} // namespace kit::testing
