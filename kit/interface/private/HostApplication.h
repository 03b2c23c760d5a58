// The host toolkit's application object, created on first need. Kit-internal.
#pragma once

namespace kit {

// Creates the Qt application on the first call (before the first window,
// alert or font) and installs the loop driver through which
// BApplication::Run() runs Qt's event loop. A Qt GUI application takes the
// program's name as its desktop file name and the program's resource icons
// as its windows' icon.
void ensure_host_application();

} // namespace kit
