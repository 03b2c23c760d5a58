// A loaded log made of given records, in an isolated environment, with the
// present fixed by each test.
#pragma once

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "FixedTime.h"
#include "TempDir.h"
#include "myLogfile.h"

class LogFixture : public testing::Test {
protected:
	void TearDown() override
	{
		test_clock::Release();
		SetZone("UTC");
	}

	// Writes the records as the log and loads it; an empty list is an empty log.
	const myLogfile& Load(const std::vector<RecordSpec>& records)
	{
		WriteBytes(env.LogPath(), LogBytes(records));
		log = std::make_unique<myLogfile>();
		log->LoadToRam();
		return *log;
	}

	static void SetZone(const char* zone)
	{
		setenv("TZ", zone, 1);
		LocalTime::ZoneChanged();
	}

	// Seconds since 1970 as the log stores them.
	static int32 Utc(const char* when) { return static_cast<int32>(test_clock::Utc(when)); }
	static int32 Local(const char* when) { return static_cast<int32>(test_clock::Local(when)); }

	// What f prints to standard output.
	template<typename F>
	static std::string Output(F f)
	{
		testing::internal::CaptureStdout();
		f();
		return testing::internal::GetCapturedStdout();
	}

	IsolatedEnvironment env;
	std::unique_ptr<myLogfile> log;
};

// A finished entry of the log: start record and shutdown record. The end
// wraps round the 32-bit time as it would on disk, without signed overflow.
inline std::vector<RecordSpec> Finished(int32 start, int32 duration)
{
	const auto end = static_cast<int32>(static_cast<uint32>(start) + static_cast<uint32>(duration));
	return {{start, LOG_START}, {end, LOG_SHUTDOWN}};
}

inline std::vector<RecordSpec> operator+(std::vector<RecordSpec> a,
	const std::vector<RecordSpec>& b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}
