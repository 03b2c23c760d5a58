// The boots that the login records (wtmp) keep.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "Boot.h"

// What a boot's history needs of one login record.
struct WtmpRecord {
	enum Kind { Reboot, Shutdown, Other };
	Kind kind = Other;
	int64 time = 0;
};

// The boots in records, oldest first whatever their order: each reboot
// record starts one; the first shutdown record after it ends it cleanly;
// otherwise the next reboot shows that it crashed, at the last record before
// that reboot. The last boot, ended by neither, is still running (this boot)
// and is left out.
BootList WtmpBootsFrom(std::vector<WtmpRecord> records);

// A reboot record's time and host field: the kernel release it booted.
struct WtmpKernel {
	int64 time = 0;
	std::string release;
};

// The size of one login record in a wtmp file.
extern const size_t kWtmpRecordSize;
// The largest wtmp file read: 256 MiB, some 700,000 records (a busy
// server's month is a few megabytes). A larger one is refused, said.
extern const off_t kMaxWtmpSize;

// Appends the records of the size bytes of a wtmp file at data, and the
// kernels of its reboot records to kernels unless it is null. Answers the
// bytes of a last record cut short (fewer than kWtmpRecordSize), left out.
size_t ParseWtmpBytes(const uint8* data, size_t size, std::vector<WtmpRecord>* records,
	std::vector<WtmpKernel>* kernels = nullptr);

// Appends the records of the wtmp file at path, which must be a regular
// file (a FIFO or a device there is refused without waiting), and the
// kernels of its reboot records to kernels unless it is null. Answers false,
// with a reason, when it cannot be read; a missing file sets *missing and
// answers false too. A last record cut short is left out and said in *note.
bool ReadWtmpFile(const std::string& path, std::vector<WtmpRecord>* records, bool* missing,
	std::string* error, std::string* note, std::vector<WtmpKernel>* kernels = nullptr);
