// The host toolkit's application object, created on first need. Kit-internal.
#pragma once

namespace kit {

// Creates the Qt application on the first call (before the first window,
// alert or font) and installs the loop driver through which
// BApplication::Run() runs Qt's event loop.
void ensure_host_application();

} // namespace kit
