#include "Textfile.h"

#include <File.h>
#include <FileReplace.h>
#include <cerrno>
#include <sys/stat.h>

#include "TemporaryFiles.h"

const char kTextfileName[] = "uptraq.prom";

namespace {

// Whether the file at path is a regular file holding exactly text. Whatever
// is there is read without following a link, without waiting for a FIFO and
// no further than one byte past text's length, so that no FIFO, device or
// huge file put there makes the service hang or fill its memory.
bool holds(const std::string& path, const std::string& text)
{
	BFile file;
	if (file.SetToRegularFile(path.c_str(), B_READ_ONLY) != B_OK)
		return false;
	std::string current(text.size() + 1, '\0');
	const ssize_t got = file.Read(current.data(), current.size());
	return got == static_cast<ssize_t>(text.size()) && current.compare(0, text.size(), text) == 0;
}

} // namespace

std::string PublishTextfile(const std::string& directory, const std::string& text, bool* written)
{
	*written = false;
	struct stat status {};
	if (stat(directory.c_str(), &status) != 0)
		return "cannot use the textfile directory " + directory + ": " + kit::errno_text(errno);
	if (!S_ISDIR(status.st_mode))
		return "cannot use the textfile directory " + directory + ": " + kit::errno_text(ENOTDIR);
	const std::string path = directory + "/" + kTextfileName;
	if (holds(path, text))
		return {};
	// The file is this program's entry in a directory others may write:
	// whatever is there is replaced, never followed or fed. The collector
	// runs as another user and must read it, whatever the umask.
	kit::WriteRules rules;
	rules.kind = kit::WriteTo::OwnEntry;
	rules.newMode = 0644;
	rules.exactMode = true;
	temporary_files::KeepTemporaries(&rules);
	std::string reason;
	*written = kit::write_file(path.c_str(), text.data(), text.size(), rules, &reason) == B_OK;
	return reason;
}
