#include "ListHost.h"

#include <QItemSelectionModel>
#include <QListView>

#include "FontAccess.h"
#include "ListView.h"
#include "ViewHost.h"

namespace kit {

int ListModel::rowCount(const QModelIndex& parent) const
{
	return parent.isValid() ? 0 : fList->CountItems();
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
	BListItem* item = index.isValid() ? fList->ItemAt(index.row()) : nullptr;
	if (role != Qt::DisplayRole || item == nullptr)
		return QVariant();
	return QString::fromUtf8(item->DisplayText());
}

ListHost::ListHost(BListView* list, QWidget* canvas)
	: fList(list),
	  fModel(list),
	  fWidget(new QListView(canvas))
{
	// Rows of one height let the view lay out 100,000 lines without
	// measuring each.
	fWidget->setUniformItemSizes(true);
	fWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
	fWidget->setSelectionMode(list->ListType() == B_MULTIPLE_SELECTION_LIST
			? QAbstractItemView::ExtendedSelection
			: QAbstractItemView::SingleSelection);
	fWidget->setModel(&fModel);
	ApplyFont();
	ShowSelection();
	QObject::connect(fWidget->selectionModel(), &QItemSelectionModel::selectionChanged,
		[this](const QItemSelection& selected, const QItemSelection& deselected) {
			UserSelected(selected, deselected);
		});
}

ListHost::~ListHost()
{
	delete fWidget.data();
}

void ListHost::Place()
{
	ViewHost::Place(fWidget, fList);
}

void ListHost::ApplyFont()
{
	BFont font;
	fList->GetFont(&font);
	fWidget->setFont(FontAccess::ToQFont(font));
}

void ListHost::ShowSelection()
{
	QItemSelection selection;
	int count = fList->CountItems();
	for (int row = 0; row < count; row++) {
		if (!fList->IsItemSelected(row))
			continue;
		int last = row;
		while (last + 1 < count && fList->IsItemSelected(last + 1))
			last++;
		selection.select(fModel.index(row), fModel.index(last));
		row = last;
	}
	fShowing = true;
	fWidget->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
	fShowing = false;
}

void ListHost::UserSelected(const QItemSelection& selected, const QItemSelection& deselected)
{
	if (fShowing)
		return;
	auto mark = [this](const QItemSelection& ranges, bool state) {
		for (const QItemSelectionRange& range : ranges) {
			for (int row = range.top(); row <= range.bottom(); row++)
				fList->MarkSelected(row, state);
		}
	};
	mark(deselected, false);
	mark(selected, true);
}

} // namespace kit
