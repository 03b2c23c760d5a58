// The windows of these tests are drawn by Qt's offscreen platform: set before
// the kit makes its Qt application, on the first window.
#include <cstdlib>

namespace {

const bool kOffscreen = [] {
	setenv("QT_QPA_PLATFORM", "offscreen", 1);
	return true;
}();

} // namespace
