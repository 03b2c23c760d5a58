/*
 * Opens through BFile's check for a regular file and reads once; status codes are negative, so one
 * signed result carries count or failure.
 */
#include "RegularFile.h"

#include "File.h"

namespace kit {

ssize_t read_regular_file(const char* path, void* buffer, size_t size)
{
	BFile file;
	const status_t status = file.SetToRegularFile(path, B_READ_ONLY, true);
	if (status != B_OK)
		return status;
	return file.Read(buffer, size);
}

} // namespace kit
