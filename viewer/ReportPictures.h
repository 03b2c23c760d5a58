// The viewer's picture mode, which uptraq-report --png runs: it reads the
// charts' readings the report computed from standard input and hands back
// their pictures, drawn by the viewer's chart view, on standard output
// (PictureRequest.h). It reads no log and writes no file.
#pragma once

#include "PictureRequest.h"

// argv: kReportPicturesOption alone. Answers the exit status; a failure is
// told on standard error as the report tells its own.
int DrawReportPictures(int argc, char** argv);
