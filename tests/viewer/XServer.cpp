#include "XServer.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

XServer::XServer()
{
	int pipe_fds[2];
	if (pipe(pipe_fds) != 0)
		return;
	// Xvfb picks a free display and writes its number to the descriptor.
	// Without -noreset it resets when its last client leaves and refuses
	// connections meanwhile, so a program started right after another one
	// ended could find no display.
	std::string fd = std::to_string(pipe_fds[1]);
	const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
		"-nolisten", "tcp", "-noreset", nullptr};
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
	posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
	int spawned = posix_spawnp(&fPid, "Xvfb", &actions, nullptr, const_cast<char**>(argv),
		environ);
	posix_spawn_file_actions_destroy(&actions);
	close(pipe_fds[1]);
	if (spawned != 0) {
		fPid = -1;
		close(pipe_fds[0]);
		return;
	}
	std::string number;
	char c;
	while (read(pipe_fds[0], &c, 1) == 1 && c != '\n')
		number += c;
	close(pipe_fds[0]);
	if (!number.empty())
		fDisplay = ":" + number;
}

XServer::~XServer()
{
	if (fPid > 0) {
		kill(fPid, SIGTERM);
		waitpid(fPid, nullptr, 0);
	}
}

std::string XServer::Run(const std::string& command) const
{
	std::string output;
	FILE* pipe = popen(("DISPLAY=" + fDisplay + " " + command + " 2>/dev/null").c_str(), "r");
	if (pipe == nullptr)
		return output;
	std::array<char, 4096> buffer;
	size_t got;
	while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
		output.append(buffer.data(), got);
	pclose(pipe);
	return output;
}

namespace {

std::vector<std::string> lines_of(const std::string& text)
{
	std::vector<std::string> lines;
	for (size_t at = 0; at < text.size();) {
		size_t end = text.find('\n', at);
		lines.push_back(text.substr(at, end - at));
		at = end == std::string::npos ? text.size() : end + 1;
	}
	return lines;
}

// One of the root's children as xwininfo prints them:
//   0x40002c "minutes per hour (1 day)": ("uptraq" "uptraq")  681x151+160+160  +160+160
//   0x40002f (has no name): ()  1x1+0+0  +0+0
bool parse_child(const std::string& line, XWindow* window)
{
	size_t id = line.find("0x");
	size_t classes = line.rfind(')');  // the geometry that follows has none
	if (id == std::string::npos || classes == std::string::npos || classes < id)
		return false;
	window->id = line.substr(id, line.find(' ', id) - id);
	size_t open = line.find('"', id);
	size_t close = line.rfind("\": (", classes);
	window->title = open != std::string::npos && close != std::string::npos && close > open
		? line.substr(open + 1, close - open - 1)
		: "";
	return std::sscanf(line.c_str() + classes + 1, " %dx%d+%d+%d", &window->width,
		&window->height, &window->x, &window->y) == 4;
}

} // namespace

std::vector<XWindow> XServer::Windows() const
{
	// Mapped windows, by their decimal ids.
	std::set<unsigned long> visible;
	std::string mapped = Run("xdotool search --onlyvisible --maxdepth 1 --name ''");
	for (const std::string& line : lines_of(mapped)) {
		if (!line.empty())
			visible.insert(std::stoul(line));
	}
	std::vector<XWindow> windows;
	for (const std::string& line : lines_of(Run("xwininfo -root -children"))) {
		XWindow window;
		if (parse_child(line, &window) && visible.count(std::stoul(window.id, nullptr, 16)) > 0)
			windows.push_back(window);
	}
	return windows;
}

XWindow XServer::Find(const std::string& title) const
{
	for (const XWindow& window : Windows()) {
		if (window.title == title)
			return window;
	}
	return {};
}

void XServer::Type(const XWindow& window, const std::string& keys) const
{
	Run("xdotool windowfocus --sync " + window.id + " key --clearmodifiers " + keys);
}
