// The windows of these tests are drawn by Qt's offscreen platform: set before
// the kit makes its Qt application, on the first window. Run by
// with_x_server.sh (UPTRAQ_TEST_ON_X set), they go to its X server instead.
#include <cstdlib>

namespace {

const bool kOffscreen = [] {
	setenv("QT_QPA_PLATFORM", std::getenv("UPTRAQ_TEST_ON_X") != nullptr ? "xcb" : "offscreen", 1);
	return true;
}();

} // namespace
