// Tests that read and write local times run in Berlin, a zone with summer
// time, and leave the process in UTC.
#pragma once

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

#include "LocalTime.h"

class InBerlin : public testing::Test {
protected:
	void SetUp() override
	{
		setenv("TZ", "Europe/Berlin", 1);
		LocalTime::ZoneChanged();
	}
	void TearDown() override
	{
		setenv("TZ", "UTC", 1);
		LocalTime::ZoneChanged();
	}
};
