#include "FontChoice.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace kit {

namespace {

// The family fontconfig would draw a request for name with.
std::string matched_family(const std::string& name)
{
	FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
	if (pattern == nullptr)
		return "";
	FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);
	FcResult result = FcResultNoMatch;
	FcPattern* match = FcFontMatch(nullptr, pattern, &result);
	FcPatternDestroy(pattern);
	if (match == nullptr)
		return "";
	std::string family;
	FcChar8* answer = nullptr;
	if (FcPatternGetString(match, FC_FAMILY, 0, &answer) == FcResultMatch)
		family = reinterpret_cast<const char*>(answer);
	FcPatternDestroy(match);
	return family;
}

} // namespace

std::string choose_font_family(const std::vector<std::string>& families, const char* generic)
{
	if (!FcInit())
		return "";
	// Asked for a family it lacks, fontconfig answers a substitute.
	for (const std::string& family : families) {
		if (strcasecmp(matched_family(family).c_str(), family.c_str()) == 0)
			return family;
	}
	return matched_family(generic);
}

} // namespace kit
