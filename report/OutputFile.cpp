#include "OutputFile.h"

#include <FileReplace.h>

#include "ReportStream.h"
#include "TemporaryFiles.h"

std::string WriteWholeFile(const std::string& path, const void* data, size_t size)
{
	kit::WriteRules rules;
	rules.keepTemporary = [](const char* temporary, const std::function<int()>& create) {
		return temporary_files::Make(temporary, create);
	};
	rules.forgetTemporary = [](const char* temporary) { temporary_files::Forget(temporary); };
	std::string reason;
	kit::write_file(path.c_str(), data, size, rules, &reason);
	return reason;
}
