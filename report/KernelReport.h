// The report's table of the runs by kernel release (KernelRows.h).
#pragma once

#include <SupportDefs.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KernelRows.h"

// The table as text, under the title "kernels":
//   kernels
//     release   boots  crashes  crash rate  average run  first boot           last boot
//     6.1.0-10      2        1     50.00 %      0:35:00  2000-01-01 01:00:00  2000-01-02 00:00:00
std::string KernelText(const std::vector<KernelRow>& rows);
// The table as an HTML section.
std::string KernelHtml(const std::vector<KernelRow>& rows);
// The table as a JSON array of objects:
//   {"kernel": "6.1.0-10", "boots": 2, "crashes": 1, "crash_percent": 50,
//    "average_run_seconds": 2100, "first_boot": "...", "last_boot": "..."}
// ("kernel" null for the unknown release).
nlohmann::ordered_json KernelJson(const std::vector<KernelRow>& rows);
