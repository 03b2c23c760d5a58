// uptraq, the viewer: shows the uptime log in seven charts and a list.
#include <cstdlib>

#include "KobboApp.h"

int main()
{
	// Without TZ the C library looks at /etc/localtime again on every
	// localtime(), which the charts and the log list call for each entry:
	// naming the file reads it once. A log of 100,000 entries then opens in
	// half a second instead of three.
	setenv("TZ", ":/etc/localtime", 0);

	KobboApp* app = new KobboApp();
	app->Run();
	delete app;
	return 0;
}
