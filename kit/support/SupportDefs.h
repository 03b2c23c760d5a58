// Basic types and status codes of the application API.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;
typedef unsigned char uchar;

typedef int32 status_t;
typedef int64 bigtime_t;

// Status codes. Every kit call answers one of these; nothing throws.
enum : status_t {
	B_OK = 0,
	B_NO_ERROR = 0,
	B_ERROR = -1,
	B_NO_INIT = static_cast<status_t>(0x8000000d),
	B_NO_MEMORY = static_cast<status_t>(0x80000000),
	B_BAD_VALUE = static_cast<status_t>(0x80000005),
	B_NAME_NOT_FOUND = static_cast<status_t>(0x8000200b),
	B_ENTRY_NOT_FOUND = static_cast<status_t>(0x80006003),
	B_PERMISSION_DENIED = static_cast<status_t>(0x80000002),
	B_ALREADY_RUNNING = static_cast<status_t>(0x80001004),
	B_IO_ERROR = static_cast<status_t>(0x80000001),
	B_BUSY = static_cast<status_t>(0x8000000e),
	B_BAD_TYPE = static_cast<status_t>(0x80000010),
	B_DEVICE_FULL = static_cast<status_t>(0x80006007),
	B_READ_ONLY_DEVICE = static_cast<status_t>(0x80006008),
	B_IS_A_DIRECTORY = static_cast<status_t>(0x80006009),
	B_FILE_TOO_LARGE = static_cast<status_t>(0x8000600a),
	B_LINK_LIMIT = static_cast<status_t>(0x8000600c),
};

// Turns an errno value into the status code the kit reports for it.
status_t status_from_errno(int error);
// A short English text for a status code ("No space left on device"), for
// messages that name the reason of a failure.
const char* status_text(status_t status);
