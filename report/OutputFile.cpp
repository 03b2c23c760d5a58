/*
 * Passes the bytes to kit::write_file under the temporary-file rules and answers the reason it
 * fills in.
 */
#include "OutputFile.h"

#include <FileReplace.h>

#include "ReportStream.h"
#include "TemporaryFiles.h"

std::string WriteWholeFile(const std::string& path, const void* data, size_t size)
{
	kit::WriteRules rules;
	temporary_files::KeepTemporaries(&rules);
	std::string reason;
	kit::write_file(path.c_str(), data, size, rules, &reason);
	return reason;
}
