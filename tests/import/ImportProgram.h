// The real uptraq-import run on a private log and sources built by the test.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ReportProcess.h"
#include "TempDir.h"

class ImportProgram : public testing::Test {
protected:
	static constexpr int64 kT = 1709251200; // 2024-03-01 00:00:00 UTC

	// Runs the import in UTC on the private log, with runner put before it
	// on the command line (a program that runs it, such as strace) and the
	// environment entries extra added.
	ReportRun Import(const std::vector<std::string>& arguments,
		const std::vector<std::string>& runner = {},
		const std::vector<std::string>& extra = {}) const;

	std::string JournalDirectory() const;
	std::string WtmpPath() const { return env.Dir().File("wtmp"); }
	std::vector<std::string> BothSources() const;

	// Four finished boots: two that only wtmp knows (the journal's oldest
	// were rotated away), one whose first journal entries are gone too, and
	// one whose shutdown only the journal shows; then the running boot.
	void MakeOverlappingHistory() const;
	// The log that importing it before start(kT + 30000) gives.
	static std::vector<uint8> OverlappingHistoryLog();

	IsolatedEnvironment env;
};
