// Which installed font families the kit draws with. Kit-internal.
#pragma once

#include <string>
#include <vector>

namespace kit {

// The first of the families that fontconfig has installed, compared without
// regard to case; when it has none of them, the family it answers for the
// generic name ("sans-serif", "monospace"). Empty only when fontconfig
// cannot be asked at all.
std::string choose_font_family(const std::vector<std::string>& families, const char* generic);

} // namespace kit
