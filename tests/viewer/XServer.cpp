#include "XServer.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Process.h"

extern char** environ;

namespace {

pid_t spawn_quietly(const char* const* argv)
{
	pid_t pid = -1;
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
	const int spawned
		= posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
	posix_spawn_file_actions_destroy(&actions);
	return spawned == 0 ? pid : -1;
}

} // namespace

XServer::XServer(Manager manager)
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
	int spawned = posix_spawnp(&fPid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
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
	if (manager == Manager::Openbox && !fDisplay.empty() && !ManageWithOpenbox())
		fDisplay.clear();
}

bool XServer::ManageWithOpenbox()
{
	if (fManagerPid > 0)
		return true;
	const std::string display = fDisplay;
	const std::string variable = "DISPLAY=" + display;
	const char* argv[] = {"env", variable.c_str(), "openbox", nullptr};
	fManagerPid = spawn_quietly(argv);
	// Ready once it names itself on the root window; a minute on a busy
	// machine at most.
	const bool ready = fManagerPid > 0
		&& WaitFor(
			[this] {
				return Run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id")
					!= std::string::npos;
			},
			std::chrono::seconds(60));
	return ready;
}

XServer::~XServer()
{
	if (fManagerPid > 0) {
		kill(fManagerPid, SIGTERM);
		waitpid(fManagerPid, nullptr, 0);
	}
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
	size_t classes = line.rfind(')'); // the geometry that follows has none
	if (id == std::string::npos || classes == std::string::npos || classes < id)
		return false;
	window->id = line.substr(id, line.find(' ', id) - id);
	size_t open = line.find('"', id);
	size_t close = line.rfind("\": (", classes);
	window->title = open != std::string::npos && close != std::string::npos && close > open
		? line.substr(open + 1, close - open - 1)
		: "";
	return std::sscanf(line.c_str() + classes + 1, " %dx%d+%d+%d", &window->width, &window->height,
			   &window->x, &window->y)
		== 4;
}

// The last "+X+Y" of the line: the window's place on the screen.
bool absolute_place(const std::string& line, XWindow* window)
{
	const size_t last = line.rfind(" +");
	return last != std::string::npos
		&& std::sscanf(line.c_str() + last, " %d%d", &window->x, &window->y) == 2;
}

} // namespace

std::vector<XWindow> XServer::Windows() const
{
	// Mapped windows, by their decimal ids.
	std::set<unsigned long> visible;
	// Under a window manager the programs' windows are its frames'
	// children: the whole tree, in which each frame's child follows it,
	// top-most frame first, and the place on the screen of each.
	const bool managed = fManagerPid > 0;
	std::string mapped = Run(managed ? "xdotool search --onlyvisible --name ''"
									 : "xdotool search --onlyvisible --maxdepth 1 --name ''");
	for (const std::string& line : lines_of(mapped)) {
		if (!line.empty())
			visible.insert(std::stoul(line));
	}
	std::vector<XWindow> windows;
	for (const std::string& line :
		lines_of(Run(managed ? "xwininfo -root -tree" : "xwininfo -root -children"))) {
		XWindow window;
		if (!parse_child(line, &window) || visible.count(std::stoul(window.id, nullptr, 16)) == 0)
			continue;
		if (managed && (window.title.empty() || !absolute_place(line, &window)))
			continue;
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
