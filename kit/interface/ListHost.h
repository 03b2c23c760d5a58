// The host widget of a BListView: a QListView on the window's canvas over a
// model that reads the list's items, so that no widget exists per item.
// Kit-internal.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>

class BListView;
class QItemSelection;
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
	void Place();
	void ApplyFont();
	// Shows the items' selection (the items hold it).
	void ShowSelection();

private:
	void UserSelected(const QItemSelection& selected, const QItemSelection& deselected);

	BListView* fList;
	ListModel fModel;
	QPointer<QListView> fWidget;
	bool fShowing = false;
};

} // namespace kit
