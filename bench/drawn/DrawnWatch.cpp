/* Preloaded into a Qt program under X: notes when each of its top-level
 * windows is mapped and when it first receives drawing, and once the
 * expected number of windows has been drawn, writes
 *     first-drawn-ms all-drawn-ms first-mapped-ms peak-rss-kB
 * to the file named by DRAWN_WATCH_REPORT and ends the process.
 * Times count from DRAWN_WATCH_START_NS, a CLOCK_MONOTONIC reading taken just
 * before the program was started. DRAWN_WATCH_WINDOWS is the window count.
 *
 * Qt's X backend maps each top-level window with xcb_map_window and puts
 * what it painted on the window with xcb_shm_put_image, xcb_put_image or
 * xcb_copy_area, so those are the calls watched.
 *
 * Under callgrind, the counts are dumped at the first map ("first-mapped"),
 * the first drawing ("first-drawn") and the last ("all-drawn"), so that each
 * phase of the start can be read on its own. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#define MAX_WINDOWS 64

static uint32_t mapped[MAX_WINDOWS];
static int mappedCount;
static uint32_t drawn[MAX_WINDOWS];
static int drawnCount;
static double firstMapped = -1;
static double firstDrawn = -1;

static double elapsed_ms()
{
	struct timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	const char* start = getenv("DRAWN_WATCH_START_NS");
	double begin = start != NULL ? strtod(start, NULL) : 0;
	return ((double)now.tv_sec * 1e9 + (double)now.tv_nsec - begin) / 1e6;
}

static long peak_rss_kb()
{
	FILE* status = fopen("/proc/self/status", "r");
	char line[256];
	long kb = -1;
	while (status != NULL && fgets(line, sizeof line, status) != NULL) {
		if (strncmp(line, "VmHWM:", 6) == 0)
			kb = strtol(line + 6, NULL, 10);
	}
	if (status != NULL)
		fclose(status);
	return kb;
}

static int contains(const uint32_t* set, int count, uint32_t id)
{
	for (int i = 0; i < count; i++) {
		if (set[i] == id)
			return 1;
	}
	return 0;
}

static void drawing_on(xcb_connection_t* connection, uint32_t drawable)
{
	if (!contains(mapped, mappedCount, drawable) || contains(drawn, drawnCount, drawable)
		|| drawnCount == MAX_WINDOWS)
		return;
	drawn[drawnCount++] = drawable;
	if (firstDrawn < 0) {
		firstDrawn = elapsed_ms();
		CALLGRIND_DUMP_STATS_AT("first-drawn");
	}
	const char* expected = getenv("DRAWN_WATCH_WINDOWS");
	if (expected == NULL || drawnCount < atoi(expected))
		return;
	xcb_flush(connection);
	const double all = elapsed_ms();
	CALLGRIND_DUMP_STATS_AT("all-drawn");
	const char* path = getenv("DRAWN_WATCH_REPORT");
	FILE* report = path != NULL ? fopen(path, "w") : NULL;
	if (report != NULL) {
		fprintf(report, "%.2f %.2f %.2f %ld\n", firstDrawn, all, firstMapped, peak_rss_kb());
		fclose(report);
	}
	_exit(0);
}

// The real function: Qt loads its X backend as a plugin, whose libraries are
// not searched by RTLD_NEXT.
static void* real(const char* name, const char* library)
{
	void* function = dlsym(RTLD_NEXT, name);
	if (function == NULL) {
		void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
		function = handle != NULL ? dlsym(handle, name) : NULL;
	}
	if (function == NULL)
		abort();
	return function;
}

#define NEXT(name, library) (reinterpret_cast<decltype(&name)>(real(#name, library)))

extern "C" {

xcb_void_cookie_t xcb_map_window(xcb_connection_t* c, xcb_window_t window)
{
	if (!contains(mapped, mappedCount, window) && mappedCount < MAX_WINDOWS) {
		mapped[mappedCount++] = window;
		if (firstMapped < 0) {
			firstMapped = elapsed_ms();
			CALLGRIND_DUMP_STATS_AT("first-mapped");
		}
	}
	return NEXT(xcb_map_window, "libxcb.so.1")(c, window);
}

xcb_void_cookie_t xcb_copy_area(xcb_connection_t* c, xcb_drawable_t src, xcb_drawable_t dst,
	xcb_gcontext_t gc, int16_t sx, int16_t sy, int16_t dx, int16_t dy, uint16_t w, uint16_t h)
{
	xcb_void_cookie_t cookie
		= NEXT(xcb_copy_area, "libxcb.so.1")(c, src, dst, gc, sx, sy, dx, dy, w, h);
	drawing_on(c, dst);
	return cookie;
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t drawable,
	xcb_gcontext_t gc, uint16_t w, uint16_t h, int16_t x, int16_t y, uint8_t pad, uint8_t depth,
	uint32_t length, const uint8_t* data)
{
	xcb_void_cookie_t cookie = NEXT(xcb_put_image, "libxcb.so.1")(c, format, drawable, gc, w, h, x,
		y, pad, depth, length, data);
	drawing_on(c, drawable);
	return cookie;
}

// From xcb/shm.h, whose header the build machine need not have.
xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
	uint16_t tw, uint16_t th, uint16_t sx, uint16_t sy, uint16_t sw, uint16_t sh, int16_t dx,
	int16_t dy, uint8_t depth, uint8_t format, uint8_t send, uint32_t shmseg, uint32_t offset)
{
	xcb_void_cookie_t cookie = NEXT(xcb_shm_put_image, "libxcb-shm.so.0")(c, drawable, gc, tw, th,
		sx, sy, sw, sh, dx, dy, depth, format, send, shmseg, offset);
	drawing_on(c, drawable);
	return cookie;
}

} // extern "C"
