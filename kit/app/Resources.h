// What a program's application resources say about it: its launch flags and
// its version.
#pragma once

#include "SupportDefs.h"

enum : uint32 {
	B_SINGLE_LAUNCH = 0x0,
	B_MULTIPLE_LAUNCH = 0x1,
	B_EXCLUSIVE_LAUNCH = 0x2,
	B_LAUNCH_MASK = 0x3,
	B_BACKGROUND_APP = 0x4,
	B_ARGV_ONLY = 0x8,
};

enum : uint32 {
	B_DEVELOPMENT_VERSION = 0,
	B_ALPHA_VERSION = 1,
	B_BETA_VERSION = 2,
	B_GAMMA_VERSION = 3,
	B_GOLDEN_MASTER_VERSION = 4,
	B_FINAL_VERSION = 5,
};

struct version_info {
	uint32 major;
	uint32 middle;
	uint32 minor;
	uint32 variety;
	uint32 internal;
	char short_info[64];
	char long_info[256];
};

// The version in the running program's resources.
version_info app_version();
