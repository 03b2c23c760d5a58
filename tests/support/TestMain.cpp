// Every test runs in UTC unless it chooses another zone itself.
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
	setenv("TZ", "UTC", 1);
	tzset();
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
