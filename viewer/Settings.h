// The settings file "Uptraq_settings" in the user's settings directory: the
// frames of the viewer's windows in slot order, one 16-byte record per window
// at offset 16 * slot, no header. The first 128 bytes hold the first eight
// windows, as they always did; the later windows' records follow, so a file
// of 128 bytes gives those windows their defaults. A record is the
// frame's left, top, right and bottom as IEEE 754 single-precision floats,
// little-endian.
#pragma once

#include <array>
#include <cstddef>

#include "Path.h"
#include "Rect.h"
#include "WindowSlots.h"

constexpr size_t kFrameRecordSize = 16;
constexpr size_t kSettingsFileSize = kWindowSlotCount * kFrameRecordSize;

// The settings file's path; empty when there is no settings directory. With
// createDirectory a missing settings directory is made.
BPath SettingsPath(bool createDirectory = false);

// Replaces each frame with its record from the file when the file holds the
// record in full and the record is a usable frame; every other frame keeps
// what it held (the caller fills them with the defaults). Bytes after the
// last record are not read. A file that cannot be opened changes nothing.
void ReadFrames(const char* path, SlotFrames* frames);

// Writes all the frames, replacing what the file held.
void WriteFrames(const char* path, const SlotFrames& frames);

// A frame a window can be made at: finite coordinates the window system can
// place, and a positive width and height.
bool IsUsableFrame(BRect frame);

void EncodeFrame(BRect frame, uint8* record);
BRect DecodeFrame(const uint8* record);
