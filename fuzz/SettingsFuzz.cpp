// Arbitrary bytes as the settings file, through what the viewer does with it:
// the default frames, replaced by the file's usable records at start-up, and
// all eight written back at the end. Every frame must be one a window can be
// made at, and the file written must read back as exactly those frames.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "FuzzCheck.h"
#include "Settings.h"
#include "TempDir.h"
#include "WindowSlots.h"

namespace {

IsolatedEnvironment* sEnvironment = nullptr;

void write_file(const std::string& path, const uint8* bytes, size_t size)
{
	const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	CHECK(fd >= 0);
	CHECK(size == 0 || write(fd, bytes, size) == static_cast<ssize_t>(size));
	close(fd);
}

std::vector<uint8> read_file(const std::string& path)
{
	std::vector<uint8> bytes(4 * kSettingsFileSize);
	const int fd = open(path.c_str(), O_RDONLY);
	CHECK(fd >= 0);
	const ssize_t got = read(fd, bytes.data(), bytes.size());
	close(fd);
	CHECK(got >= 0);
	bytes.resize(static_cast<size_t>(got));
	return bytes;
}

bool same_bits(BRect a, BRect b)
{
	uint8 x[kFrameRecordSize];
	uint8 y[kFrameRecordSize];
	EncodeFrame(a, x);
	EncodeFrame(b, y);
	return std::memcmp(x, y, sizeof x) == 0;
}

void check_frame(BRect frame)
{
	CHECK(std::isfinite(frame.left) && std::isfinite(frame.top) && std::isfinite(frame.right)
		&& std::isfinite(frame.bottom));
	CHECK(frame.Width() > 0 && frame.Height() > 0);
	CHECK(IsUsableFrame(frame));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	sEnvironment = new IsolatedEnvironment;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string path = SettingsPath().Path() != nullptr ? SettingsPath().Path() : "";
	CHECK(path == sEnvironment->SettingsPath());
	write_file(path, data, size);

	// Start-up, as the application does it.
	const SlotFrames defaults = DefaultFrames();
	SlotFrames frames = defaults;
	ReadFrames(SettingsPath().Path(), &frames);
	for (size_t k = 0; k < frames.size(); k++) {
		check_frame(frames[k]);
		// A whole record that makes a usable frame is taken; anything else
		// leaves the default.
		const bool whole = size >= (k + 1) * kFrameRecordSize;
		const BRect stored = whole ? DecodeFrame(data + k * kFrameRecordSize) : defaults[k];
		const BRect expected = whole && IsUsableFrame(stored) ? stored : defaults[k];
		CHECK(same_bits(frames[k], expected));
	}

	// The end: all eight written back, replacing what was there.
	WriteFrames(SettingsPath(true).Path(), frames);
	const std::vector<uint8> written = read_file(path);
	CHECK(written.size() == kSettingsFileSize);
	SlotFrames again;
	ReadFrames(path.c_str(), &again);
	for (size_t k = 0; k < frames.size(); k++) {
		CHECK(same_bits(DecodeFrame(written.data() + k * kFrameRecordSize), frames[k]));
		CHECK(same_bits(again[k], frames[k]));
	}
	return 0;
}
