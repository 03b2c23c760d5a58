// The viewer from start to all its windows painted, then quit: what a user
// waits for, measured as a whole process against the peers' reports.
#include "Application.h"
#include "KitTesting.h"
#include "KobboApp.h"
#include "Window.h"
#include "WindowImage.h"

int main()
{
	KobboApp* app = new KobboApp();
	kit::testing::ProcessPendingEvents();
	// Painting each window once more offscreen makes sure every one of them
	// has been painted in full, whatever the platform did on Show().
	for (int32 i = 0; i < app->CountWindows(); i++) {
		if (auto* window = dynamic_cast<BWindow*>(app->WindowAt(i)))
			kit::WindowImage image(window);
	}
	app->PostMessage(B_QUIT_REQUESTED);
	app->Run();
	delete app;
	return 0;
}
