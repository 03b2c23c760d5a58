// The viewer's picture mode, which uptraq-report --png hands its arguments
// to (report/ViewerPictures.h): every chart of the report's log and range,
// drawn by the viewer's chart view into the --png directory.
#pragma once

// argv: "--report-pictures", the present in seconds since 1970, then the
// report's arguments. Answers the exit status; a failure is told on standard
// error as the report tells its own.
int DrawReportPictures(int argc, char** argv);
