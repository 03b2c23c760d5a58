// The settings file "Uptraq_settings" in the user's settings directory: the
// frames of the viewer's windows in slot order, one 16-byte record per window
// at offset 16 * slot, no header. The first 128 bytes hold the first eight
// windows, as they always did; the later windows' records follow, so a file
// of 128 bytes gives those windows their defaults. A record is the
// frame's left, top, right and bottom as IEEE 754 single-precision floats,
// little-endian.
#pragma once

#include <string>

#include <array>
#include <cstddef>
#include <vector>

#include "Path.h"
#include "Rect.h"
#include "WindowSlots.h"

constexpr size_t kFrameRecordSize = 16;
constexpr size_t kSettingsFileSize = kWindowSlotCount * kFrameRecordSize;

// The settings file's path; empty when there is no settings directory. With
// createDirectory a missing settings directory is made.
BPath SettingsPath(bool createDirectory = false);

// Replaces each frame with its record from the file when the file holds the
// record in full, the record is a usable frame and it lies at least partly on
// one of the screens (when screens names any); every other frame keeps what
// it held (the caller fills them with the defaults). Bytes after the last
// record are not read. Only a regular file is read: a file that is missing,
// cannot be opened or is something else (a FIFO, a device) changes nothing,
// and never blocks. Answers the number of frames replaced, or the kit's
// status why nothing could be read (B_ENTRY_NOT_FOUND: there is no file).
ssize_t ReadFrames(const char* path, SlotFrames* frames, const std::vector<BRect>& screens = {});

// Writes all the frames in one piece: a kill or power loss while writing
// leaves the previous file whole. Answers the kit's status of the write.
status_t WriteFrames(const char* path, const SlotFrames& frames, std::string* reason = nullptr);

// A frame a window can be made at and used: finite coordinates the window
// system can place, at least kMinimumFrameSize wide and high (so that its
// title bar and menu can be reached) and at most kMaximumFrameSize.
bool IsUsableFrame(BRect frame);
constexpr float kMinimumFrameSize = 32.0f;
constexpr float kMaximumFrameSize = 8192.0f;

// Whether some part of frame lies on one of the screens.
bool IsOnAScreen(BRect frame, const std::vector<BRect>& screens);

void EncodeFrame(BRect frame, uint8* record);
BRect DecodeFrame(const uint8* record);
