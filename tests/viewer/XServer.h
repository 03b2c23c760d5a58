// A private X server for end-to-end tests of the real viewer: Xvfb on a free
// display at 1280x1024. Without a window manager windows stand exactly where
// their program puts them and stack in the order their program raises them;
// with one (openbox) they get title bars and frames as on a desktop. The X
// tools xwininfo, xdotool, xprop and xmessage look at and drive them.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct XWindow {
	std::string id; // as X tools print it, 0x...
	std::string title;
	int x = 0;
	int y = 0;
	int width = 0;
	int height = 0;
};

class XServer {
public:
	enum class Manager { None, Openbox };
	// With Manager::Openbox, returns once openbox manages the screen (or
	// with an empty Display() when it did not start).
	explicit XServer(Manager manager = Manager::None);
	~XServer();
	XServer(const XServer&) = delete;
	XServer& operator=(const XServer&) = delete;

	// ":N", or empty when the server did not start.
	const std::string& Display() const { return fDisplay; }
	// "DISPLAY=:N", for a child's environment.
	std::string Variable() const { return "DISPLAY=" + fDisplay; }

	// Starts openbox on the running server, as Manager::Openbox does;
	// answers whether it manages the screen.
	bool ManageWithOpenbox();

	// Runs a shell command with this display; answers its standard output.
	std::string Run(const std::string& command) const;

	// The programs' top-level windows on the screen, top-most first; under a
	// window manager the windows it frames, at their content's place on the
	// screen.
	std::vector<XWindow> Windows() const;
	// The top-level window with this title on the screen, or one with an
	// empty id.
	XWindow Find(const std::string& title) const;

	// Gives window the keyboard focus and types keys (xdotool key names,
	// such as ctrl+l).
	void Type(const XWindow& window, const std::string& keys) const;

private:
	pid_t fPid = -1;
	pid_t fManagerPid = -1;
	std::string fDisplay;
};
