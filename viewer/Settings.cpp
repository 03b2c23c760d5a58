/*
 * Turns window frames into fixed-size records and back, and decides which stored frames may be
 * used again. Reading goes from the bytes through DecodeFrame to IsUsableFrame and IsOnAScreen,
 * and only a frame that passes replaces what the caller put in its slot; writing encodes the
 * frames unchecked. EncodeFrame and DecodeFrame share one record layout, so the two must change
 * together.
 */
#include "Settings.h"

#include <bit>
#include <cmath>

#include "FileReplace.h"
#include "FindDirectory.h"
#include "RegularFile.h"

namespace {

const char kSettingsLeaf[] = "Uptraq_settings";

// X11 places windows at 16-bit signed coordinates; a frame beyond them
// cannot be shown and would overflow the window system's integers.
constexpr float kCoordinateLimit = 32767.0f;
// The maximum is larger than any screen, yet a window of it stays a few
// hundred megabytes of pixels; a damaged file could otherwise ask for a
// 17 GB window.

void put_float(float value, uint8* bytes)
{
	// Shifting the bits out, low byte first, gives the same file whatever the machine's byte
	// order: 1.0f has the bits 0x3F800000 and is stored as 00 00 80 3F.
	uint32 bits = std::bit_cast<uint32>(value);
	for (int i = 0; i < 4; i++)
		bytes[i] = static_cast<uint8>(bits >> (8 * i));
}

float get_float(const uint8* bytes)
{
	uint32 bits = 0;
	for (int i = 3; i >= 0; i--)
		bits = bits << 8 | bytes[i];
	return std::bit_cast<float>(bits);
}

bool is_placeable(float coordinate)
{
	return std::isfinite(coordinate) && std::fabs(coordinate) <= kCoordinateLimit;
}

} // namespace

BPath SettingsPath(bool createDirectory)
{
	BPath path;
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &path, createDirectory) != B_OK
		|| path.Path() == nullptr)
		return BPath();
	path.Append(kSettingsLeaf, false);
	return path;
}

ssize_t ReadFrames(const char* path, SlotFrames* frames, const std::vector<BRect>& screens)
{
	uint8 bytes[kSettingsFileSize];
	ssize_t got = kit::read_regular_file(path, bytes, sizeof bytes);
	if (got <= 0)
		return got;
	ssize_t replaced = 0;
	// The division drops a record cut short: 136 bytes give 136 / 16 = 8 records, and the last 8
	// bytes are ignored.
	size_t records = static_cast<size_t>(got) / kFrameRecordSize;
	for (size_t k = 0; k < records; k++) {
		BRect frame = DecodeFrame(bytes + k * kFrameRecordSize);
		if (IsUsableFrame(frame) && (screens.empty() || IsOnAScreen(frame, screens))) {
			(*frames)[k] = frame;
			replaced++;
		}
	}
	return replaced;
}

status_t WriteFrames(const char* path, const SlotFrames& frames, std::string* reason)
{
	uint8 bytes[kSettingsFileSize];
	for (size_t k = 0; k < frames.size(); k++)
		EncodeFrame(frames[k], bytes + k * kFrameRecordSize);
	kit::WriteRules rules;
	rules.kind = kit::WriteTo::OwnFile;
	return kit::write_file(path, bytes, sizeof bytes, rules, reason);
}

bool IsUsableFrame(BRect frame)
{
	// The coordinates are tested first: a NaN or an infinity fails there, so the sizes are
	// differences of finite numbers. A frame from 100 to 131 is 31 wide and misses the minimum of
	// 32.
	return is_placeable(frame.left) && is_placeable(frame.top) && is_placeable(frame.right)
		&& is_placeable(frame.bottom) && frame.Width() >= kMinimumFrameSize
		&& frame.Height() >= kMinimumFrameSize && frame.Width() <= kMaximumFrameSize
		&& frame.Height() <= kMaximumFrameSize;
}

bool IsOnAScreen(BRect frame, const std::vector<BRect>& screens)
{
	for (const BRect& screen : screens) {
		if (frame.Intersects(screen))
			return true;
	}
	return false;
}

void EncodeFrame(BRect frame, uint8* record)
{
	put_float(frame.left, record);
	put_float(frame.top, record + 4);
	put_float(frame.right, record + 8);
	put_float(frame.bottom, record + 12);
}

BRect DecodeFrame(const uint8* record)
{
	return BRect(get_float(record), get_float(record + 4), get_float(record + 8),
		get_float(record + 12));
}
