// uptraq, the viewer: shows the uptime log in seven charts and a list.
#include "KobboApp.h"

int main()
{
	KobboApp* app = new KobboApp();
	app->Run();
	delete app;
	return 0;
}
