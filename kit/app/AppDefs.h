// Message codes the kit itself sends or understands.
#pragma once

#include "SupportDefs.h"

enum : uint32 {
	B_QUIT_REQUESTED = '_QRQ',
	B_ABOUT_REQUESTED = '_ABR',
	// Sent to the application when a second copy of a single-launch program
	// was started: it brings the running program's windows to the front.
	B_APP_ACTIVATED = '_ACT',
	// Sent by the application to each window on B_APP_ACTIVATED.
	B_WINDOW_ACTIVATED = '_WAC',
};
