// Open modes and seek origins of files.
#pragma once

#include <cstdio>

enum {
	B_READ_ONLY = 0x0000,
	B_WRITE_ONLY = 0x0001,
	B_READ_WRITE = 0x0002,
	B_CREATE_FILE = 0x0200,
	B_ERASE_FILE = 0x0400,
	B_FAIL_IF_EXISTS = 0x0800,
	B_OPEN_AT_END = 0x1000,
};

// Seek origins: 0 from the start, 1 from the current position, 2 from the end.
enum { B_SEEK_SET = SEEK_SET, B_SEEK_CUR = SEEK_CUR, B_SEEK_END = SEEK_END };
