// The floors the viewer's start is measured against: a Qt program that opens
// ten empty windows at the viewer's default frames, and does nothing else;
// with --widgets, each window also holds what every viewer window holds from
// Qt (a menu bar of three menus, a horizontal scroll bar and a line of text),
// which tells how much of the start is Qt's own work for those widgets.
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QWidget>
#include <cstring>
#include <vector>

namespace {

void add_widgets(QWidget* window)
{
	auto* bar = new QMenuBar(window);
	for (const char* title : {"File", "Window", "Help"}) {
		QMenu* menu = bar->addMenu(title);
		menu->addAction("About");
		menu->addAction("Quit");
	}
	bar->setGeometry(0, 0, window->width(), bar->sizeHint().height());
	auto* scroll = new QScrollBar(Qt::Horizontal, window);
	scroll->setGeometry(0, window->height() - 14, window->width(), 14);
	auto* text = new QLabel("0:00  1:30  12:45", window);
	text->move(4, window->height() / 2);
}

} // namespace

int main(int argc, char** argv)
{
	const bool widgets = argc > 1 && std::strcmp(argv[1], "--widgets") == 0;
	QApplication app(argc, argv);
	// left, top, width, height of the viewer's ten default frames
	const int frames[10][4] = {{100, 100, 198, 151}, {120, 120, 341, 151}, {140, 140, 201, 151},
		{160, 160, 681, 151}, {180, 180, 621, 151}, {200, 200, 501, 151}, {220, 220, 101, 151},
		{240, 240, 101, 151}, {260, 260, 301, 151}, {280, 280, 101, 151}};
	std::vector<QWidget*> windows;
	for (const auto& frame : frames) {
		QWidget* window = new QWidget;
		window->setGeometry(frame[0], frame[1], frame[2], frame[3]);
		if (widgets)
			add_widgets(window);
		window->show();
		windows.push_back(window);
	}
	const int status = app.exec();
	for (QWidget* window : windows)
		delete window;
	return status;
}
