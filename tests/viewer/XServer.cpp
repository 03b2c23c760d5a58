#include "XServer.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <regex>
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
	std::string fd = std::to_string(pipe_fds[1]);
	const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
		"-nolisten", "tcp", nullptr};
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

std::vector<XWindow> XServer::Windows() const
{
	// Mapped windows, by their decimal ids.
	std::set<unsigned long> visible;
	std::string ids = Run("xdotool search --onlyvisible --maxdepth 1 --name ''");
	for (size_t at = 0; at < ids.size();) {
		size_t end = ids.find('\n', at);
		std::string line = ids.substr(at, end - at);
		if (!line.empty())
			visible.insert(std::stoul(line));
		at = end == std::string::npos ? ids.size() : end + 1;
	}
	// The root's children, top-most first:
	//   0x40002c "title": ("uptraq" "uptraq")  198x151+100+100  +100+100
	//   0x40002f (has no name): ()  1x1+0+0  +0+0
	static const std::regex child(
		R"re(^\s+(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): \(.*\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s)re");
	std::vector<XWindow> windows;
	std::string tree = Run("xwininfo -root -children");
	for (size_t at = 0; at < tree.size();) {
		size_t end = tree.find('\n', at);
		std::string line = tree.substr(at, end - at) + " ";
		std::smatch match;
		if (std::regex_search(line, match, child)
			&& visible.count(std::stoul(match[1].str(), nullptr, 16)) > 0) {
			windows.push_back({match[1].str(), match[2].str(), std::stoi(match[5].str()),
				std::stoi(match[6].str()), std::stoi(match[3].str()), std::stoi(match[4].str())});
		}
		at = end == std::string::npos ? tree.size() : end + 1;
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
