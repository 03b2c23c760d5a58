// Runs a program and collects what it prints.
#pragma once

#include <string>
#include <vector>

struct CommandResult {
	bool started = false; // false when the program could not be run at all
	int status = -1;      // the exit status, or 128 + signal
	std::string out;
	std::string err;
};

// Runs argv[0] (looked up on PATH) with the arguments that follow, no
// standard input and the current environment, and waits for it.
CommandResult RunCommand(const std::vector<std::string>& argv);
