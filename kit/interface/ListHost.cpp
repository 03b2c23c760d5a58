#include "ListHost.h"

#include <QScrollBar>
#include <cmath>

#include "FontAccess.h"
#include "ListView.h"
#include "ScrollBar.h"
#include "ScrollTargets.h"
#include "ViewHost.h"

namespace kit {

ListHost::ListHost(BListView* list, QWidget* canvas)
	: fList(list),
	  fWidget(new ListWidget(list, canvas))
{
	// A new range reaches the kit's bars before the value it bounds.
	for (QScrollBar* bar : {HostBar(B_HORIZONTAL), HostBar(B_VERTICAL)}) {
		fConnections.push_back(
			QObject::connect(bar, &QScrollBar::rangeChanged, [this] { PublishExtent(); }));
		fConnections.push_back(
			QObject::connect(bar, &QScrollBar::valueChanged, [this] { HostScrolled(); }));
	}
	fWidget->onLaidOut = [this] { PublishExtent(); };
	ApplyFont();
}

// What the widget signals while it goes must not reach this host.
ListHost::~ListHost()
{
	for (const QMetaObject::Connection& connection : fConnections)
		QObject::disconnect(connection);
	if (fWidget != nullptr)
		fWidget->onLaidOut = nullptr;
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
	// The range must be the items' before the value is held to it.
	fWidget->EnsureLaidOut();
	fApplyingScroll = true;
	HostBar(B_HORIZONTAL)->setValue(x);
	HostBar(B_VERTICAL)->setValue(y);
	fApplyingScroll = false;
	if (HostBar(B_HORIZONTAL)->value() != x || HostBar(B_VERTICAL)->value() != y)
		HostScrolled();
}

// Wheel, keys and a current row kept in sight scroll the host; the list and
// its bars follow.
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
	fWidget->SelectionChanged();
}

void ListHost::InvalidateRow(int32 row)
{
	fWidget->viewport()->update(fWidget->RowRect(row));
}

void ListHost::ItemsChanged()
{
	fWidget->ItemsChanged();
}

} // namespace kit
