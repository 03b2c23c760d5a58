/*
 * Returns silently on B_OK; otherwise one text serves both standard error and the alert, whose
 * Go() without an invoker blocks until the user answers.
 */
#include "LogProblem.h"

#include <cstdio>

#include "Alert.h"
#include "LogLoadText.h"
#include "myLogfile.h"

void TellLogProblem(const myLogfile& log)
{
	const status_t status = log.LoadStatus();
	if (status == B_OK)
		return;
	const std::string text = LoadProblemText(log, log.FilePath());
	fprintf(stderr, "uptraq: %s\n", text.c_str());
	if (status == B_ENTRY_NOT_FOUND)
		return;
	BAlert* alert = new BAlert("Uptraq", text.c_str(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL,
		B_STOP_ALERT);
	alert->Go();
}
