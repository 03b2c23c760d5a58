#include "KobboDaemon.h"

int main()
{
	KobboDaemon* daemon = new KobboDaemon();
	daemon->Run();
	delete daemon;
	return 0;
}
