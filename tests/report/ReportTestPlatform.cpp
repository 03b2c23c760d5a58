// The report's window tests run on Qt's offscreen platform, with one
// application object for the whole binary under the report's own resources,
// as the report itself has.
#include <cstdlib>
#include <gtest/gtest.h>

#include "Application.h"
#include "ProgramResources.h"

namespace {

// Before main(): the host application is made with the first window.
const bool sOffscreen = setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0;

class ReportApplication : public testing::Environment {
public:
	void SetUp() override
	{
		ASSERT_TRUE(sOffscreen);
		fApplication = new BApplication(kit::program_resources().signature);
	}
	void TearDown() override
	{
		delete fApplication;
		fApplication = nullptr;
	}

private:
	BApplication* fApplication = nullptr;
};

testing::Environment* const sEnvironment = testing::AddGlobalTestEnvironment(new ReportApplication);

} // namespace
