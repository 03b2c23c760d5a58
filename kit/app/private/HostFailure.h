// How the application kit reports a failure of the host system. Not part of
// the application API.
#pragma once

#include "SupportDefs.h"

namespace kit {

// Writes "<program>: <what>: <errno text>" as one line on standard error and
// answers the status code for error. Each failure is reported where it
// happens, once.
status_t report_host_failure(const char* what, int error);

} // namespace kit
