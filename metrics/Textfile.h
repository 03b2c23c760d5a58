// The figures as a file in node_exporter's textfile directory. The collector
// reads every *.prom file there at each scrape, so the file is replaced as a
// whole: a reader sees the old text or the new one, never a part.
#pragma once

#include <string>

// The file's name in the directory.
extern const char kTextfileName[];

// Makes directory/uptraq.prom hold text, leaving it untouched when it
// already does. Answers why it could not, or an empty text; *written tells
// whether the file was replaced.
std::string PublishTextfile(const std::string& directory, const std::string& text, bool* written);
