// The host of a BListView: a ListWidget on the window's canvas. The widget
// shows no scroll bars of its own: the list's scroll position (its bounds'
// left-top, in pixels) and the widget's are kept equal, and the BScrollBars
// that target the list take their range, proportion and steps from it.
// Kit-internal.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <vector>

#include "InterfaceDefs.h"
#include "ListWidget.h"

class BListView;
class QScrollBar;
class QWidget;

namespace kit {

class ListHost {
public:
	ListHost(BListView* list, QWidget* canvas);
	~ListHost();
	ListHost(const ListHost&) = delete;
	ListHost& operator=(const ListHost&) = delete;

	ListWidget* Widget() const { return fWidget; }
	// Follows the list's place in the window and its scroll position.
	void Place();
	void ApplyFont();
	// Shows the items' selection (the items hold it).
	void ShowSelection();
	// Items were added or removed.
	void ItemsChanged();
	void InvalidateRow(int32 row);

private:
	QScrollBar* HostBar(orientation direction) const;
	// The widget laid out its rows: the list's bars take the extent it scrolls.
	void PublishExtent();
	void ApplyScroll();
	void HostScrolled();

	BListView* fList;
	QPointer<ListWidget> fWidget;
	std::vector<QMetaObject::Connection> fConnections;
	bool fApplyingScroll = false;
};

} // namespace kit
