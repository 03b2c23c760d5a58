// The host widget of a BListView: a QListView on the window's canvas over a
// model that reads the list's items, so that no widget exists per item.
// It shows no scroll bars of its own: the list's scroll position (its bounds'
// left-top, in pixels) and the host's are kept equal, and the BScrollBars that
// target the list take their range, proportion and steps from the host.
// Kit-internal.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <vector>

#include "InterfaceDefs.h"

class BListView;
class QItemSelection;
class QScrollBar;
class QWidget;

namespace kit {

class ListModel : public QAbstractListModel {
public:
	explicit ListModel(BListView* list) : fList(list) {}

	int rowCount(const QModelIndex& parent) const override;
	QVariant data(const QModelIndex& index, int role) const override;

	void BeginInsert(int index) { beginInsertRows(QModelIndex(), index, index); }
	void EndInsert() { endInsertRows(); }
	void BeginRemove(int index) { beginRemoveRows(QModelIndex(), index, index); }
	void EndRemove() { endRemoveRows(); }

private:
	BListView* fList;
};

class ListHost {
public:
	ListHost(BListView* list, QWidget* canvas);
	~ListHost();
	ListHost(const ListHost&) = delete;
	ListHost& operator=(const ListHost&) = delete;

	ListModel& Model() { return fModel; }
	QListView* Widget() const { return fWidget; }
	// Follows the list's place in the window and its scroll position.
	void Place();
	void ApplyFont();
	// Shows the items' selection (the items hold it).
	void ShowSelection();

private:
	void UserSelected(const QItemSelection& selected, const QItemSelection& deselected);
	QScrollBar* HostBar(orientation direction) const;
	// The host laid out its lines: the list's bars take the extent it scrolls.
	void PublishExtent();
	void ApplyScroll();
	void HostScrolled();

	BListView* fList;
	ListModel fModel;
	QPointer<QListView> fWidget;
	std::vector<QMetaObject::Connection> fConnections;
	bool fShowing = false;
	bool fApplyingScroll = false;
};

} // namespace kit
