/*
 * Answers the version held in the program's resources, by value.
 */
#include "Resources.h"

#include "ProgramResources.h"

version_info app_version()
{
	return kit::program_resources().version;
}
