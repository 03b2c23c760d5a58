// The floor the viewer's start is measured against: a Qt program that opens
// ten empty windows at the viewer's default frames, and does nothing else.
#include <QApplication>
#include <QWidget>
#include <vector>

int main(int argc, char** argv)
{
	QApplication app(argc, argv);
	// left, top, width, height of the viewer's ten default frames
	const int frames[10][4] = {{100, 100, 198, 151}, {120, 120, 341, 151}, {140, 140, 201, 151},
		{160, 160, 681, 151}, {180, 180, 621, 151}, {200, 200, 501, 151}, {220, 220, 101, 151},
		{240, 240, 101, 151}, {260, 260, 301, 151}, {280, 280, 101, 151}};
	std::vector<QWidget*> windows;
	for (const auto& frame : frames) {
		QWidget* window = new QWidget;
		window->setGeometry(frame[0], frame[1], frame[2], frame[3]);
		window->show();
		windows.push_back(window);
	}
	const int status = app.exec();
	for (QWidget* window : windows)
		delete window;
	return status;
}
