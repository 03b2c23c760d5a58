// The application object's plumbing, for the interface kit and for tests.
// Kit-internal.
#pragma once

#include "AppLoop.h"
#include "Application.h"

namespace kit {

class ApplicationAccess {
public:
	static void RegisterWindow(BApplication* app, BLooper* window) { app->RegisterWindow(window); }
	static void UnregisterWindow(BApplication* app, BLooper* window)
	{
		app->UnregisterWindow(window);
	}
	static AppLoop& Loop(BApplication* app) { return *app->fLoop; }
};

} // namespace kit
