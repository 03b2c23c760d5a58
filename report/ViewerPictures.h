// --png: the charts drawn as pictures need the viewer's chart view, which
// needs Qt. The report hands them to the viewer's program, installed with
// the package uptraq, run offscreen as
//   uptraq --report-pictures PRESENT <the report's arguments>
// which reads the same log at the same present and draws every chart into
// the --png directory (DrawReportPictures, viewer/ReportPictures.h). The
// program is the one named by UPTRAQ_VIEWER, else "uptraq" beside this
// program, else the installed one.
#pragma once

#include <SupportDefs.h>
#include <string>

// The first argument that starts the viewer's picture mode.
inline constexpr char kReportPicturesOption[] = "--report-pictures";

// Runs the viewer on the report's own arguments and waits for it. Answers
// why the pictures were not drawn, or an empty text; the viewer has named
// its own failure on standard error ("" with failed set).
std::string DrawPicturesWithViewer(int argc, char** argv, int64 now, bool* failed);
