#include "ListHost.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>
#include <cmath>
#include <functional>

#include "FontAccess.h"
#include "ListView.h"
#include "ScrollBar.h"
#include "ScrollTargets.h"
#include "ViewHost.h"

namespace kit {

namespace {

// A host scroll bar that takes no room, so that its view never shows it.
// The list cannot simply turn its horizontal bar off: then it lays its lines
// out no wider than itself and no longer scrolls sideways.
class RoomlessScrollBar : public QScrollBar {
public:
	using QScrollBar::QScrollBar;
	QSize sizeHint() const override { return QSize(); }
};

class HostListView : public QListView {
public:
	explicit HostListView(QWidget* parent) : QListView(parent)
	{
		setHorizontalScrollBar(new RoomlessScrollBar(Qt::Horizontal));
		setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
		setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
		setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
	}

	// Runs after each layout of the lines.
	std::function<void()> onLaidOut;

protected:
	// Sets the bars' ranges and steps; the bars signal new ranges, not new
	// steps. Sideways a step is a line's height, not the whole line's length.
	void updateGeometries() override
	{
		QListView::updateGeometries();
		horizontalScrollBar()->setSingleStep(verticalScrollBar()->singleStep());
		if (onLaidOut)
			onLaidOut();
	}
};

} // namespace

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
	  fModel(list)
{
	auto* widget = new HostListView(canvas);
	fWidget = widget;
	// Rows of one height let the view lay out 100,000 lines without
	// measuring each.
	fWidget->setUniformItemSizes(true);
	fWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
	fWidget->setSelectionMode(list->ListType() == B_MULTIPLE_SELECTION_LIST
			? QAbstractItemView::ExtendedSelection
			: QAbstractItemView::SingleSelection);
	fWidget->setModel(&fModel);
	// A new range reaches the kit's bars before the value it bounds.
	for (QScrollBar* bar : {HostBar(B_HORIZONTAL), HostBar(B_VERTICAL)}) {
		fConnections.push_back(
			QObject::connect(bar, &QScrollBar::rangeChanged, [this] { PublishExtent(); }));
		fConnections.push_back(
			QObject::connect(bar, &QScrollBar::valueChanged, [this] { HostScrolled(); }));
	}
	widget->onLaidOut = [this] { PublishExtent(); };
	ApplyFont();
	ShowSelection();
	fConnections.push_back(QObject::connect(fWidget->selectionModel(),
		&QItemSelectionModel::selectionChanged,
		[this](const QItemSelection& selected, const QItemSelection& deselected) {
			UserSelected(selected, deselected);
		}));
}

// What the widget signals while it goes must not reach this host.
ListHost::~ListHost()
{
	for (const QMetaObject::Connection& connection : fConnections)
		QObject::disconnect(connection);
	if (auto* widget = static_cast<HostListView*>(fWidget.data()))
		widget->onLaidOut = nullptr;
	delete fWidget.data();
}

void ListHost::Place()
{
	ViewHost::Place(fWidget, fList);
	ApplyScroll();
}

QScrollBar* ListHost::HostBar(orientation direction) const
{
	return direction == B_HORIZONTAL ? fWidget->horizontalScrollBar()
									 : fWidget->verticalScrollBar();
}

void ListHost::PublishExtent()
{
	for (orientation direction : {B_HORIZONTAL, B_VERTICAL}) {
		BScrollBar* bar = scroll_bar_of(fList, direction);
		if (bar == nullptr)
			continue;
		const QScrollBar* host = HostBar(direction);
		float range = static_cast<float>(host->maximum() - host->minimum());
		float page = static_cast<float>(host->pageStep());
		bar->SetSteps(static_cast<float>(host->singleStep()), page);
		bar->SetProportion(range + page > 0 ? page / (range + page) : 1);
		bar->SetRange(static_cast<float>(host->minimum()), static_cast<float>(host->maximum()));
	}
}

// The program or a bar scrolled the list; where the host cannot go, the list
// takes the host's position instead.
void ListHost::ApplyScroll()
{
	BPoint scroll = fList->LeftTop();
	int x = static_cast<int>(std::lround(scroll.x));
	int y = static_cast<int>(std::lround(scroll.y));
	fApplyingScroll = true;
	HostBar(B_HORIZONTAL)->setValue(x);
	HostBar(B_VERTICAL)->setValue(y);
	fApplyingScroll = false;
	if (HostBar(B_HORIZONTAL)->value() != x || HostBar(B_VERTICAL)->value() != y)
		HostScrolled();
}

// Wheel, keys and a selection kept in sight scroll the host; the list and its
// bars follow.
void ListHost::HostScrolled()
{
	if (fApplyingScroll)
		return;
	fList->ScrollTo(static_cast<float>(HostBar(B_HORIZONTAL)->value()),
		static_cast<float>(HostBar(B_VERTICAL)->value()));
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
