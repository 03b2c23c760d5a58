// The application resources a program carries: its signature, launch flags,
// version and icons. Each program links one definition of
// kit::program_resources(), generated at build time from its resource file.
// Kit-internal.
#pragma once

#include "Resources.h"

namespace kit {

struct AppResources {
	const char* signature;
	const char* type;
	uint32 flags;
	version_info version;
	const uint8* largeIcon; // 32 x 32 palette indices
	const uint8* miniIcon;  // 16 x 16 palette indices
};

const AppResources& program_resources();

} // namespace kit
