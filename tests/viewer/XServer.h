// A private X server for end-to-end tests of the real viewer: Xvfb on a free
// display and no window manager, so windows stand exactly where their program
// puts them and stack in the order their program raises them. The X tools
// xwininfo, xdotool and xmessage look at and drive them.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct XWindow {
	std::string id;  // as X tools print it, 0x...
	std::string title;
	int x = 0;
	int y = 0;
	int width = 0;
	int height = 0;
};

class XServer {
public:
	XServer();
	~XServer();
	XServer(const XServer&) = delete;
	XServer& operator=(const XServer&) = delete;

	// ":N", or empty when the server did not start.
	const std::string& Display() const { return fDisplay; }
	// "DISPLAY=:N", for a child's environment.
	std::string Variable() const { return "DISPLAY=" + fDisplay; }

	// Runs a shell command with this display; answers its standard output.
	std::string Run(const std::string& command) const;

	// The top-level windows on the screen, top-most first.
	std::vector<XWindow> Windows() const;
	// The top-level window with this title on the screen, or one with an
	// empty id.
	XWindow Find(const std::string& title) const;

	// Gives window the keyboard focus and types keys (xdotool key names,
	// such as ctrl+l).
	void Type(const XWindow& window, const std::string& keys) const;

private:
	pid_t fPid = -1;
	std::string fDisplay;
};
