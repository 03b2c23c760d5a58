// Telling the user that the log could not be loaded.
#pragma once

class myLogfile;

// After LoadToRam: a missing log is told on standard error, with the file
// looked for; a log that exists but could not be loaded also in an alert,
// which the user dismisses before the (empty) charts open.
void TellLogProblem(const myLogfile& log);
