#include "ScrollBarHost.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "ScrollBar.h"
#include "ViewHost.h"

namespace kit {

namespace {

int pixels(float value)
{
	return static_cast<int>(std::lround(value));
}

// Qt's scroll bar inverts its controls, so that the wheel turns the way
// users expect; for the left and right arrow keys that is the wrong way.
class HostScrollBar : public QScrollBar {
public:
	using QScrollBar::QScrollBar;

protected:
	void keyPressEvent(QKeyEvent* event) override
	{
		const bool left = event->key() == Qt::Key_Left;
		if (orientation() == Qt::Horizontal && (left || event->key() == Qt::Key_Right)) {
			triggerAction(left ? SliderSingleStepSub : SliderSingleStepAdd);
			event->accept();
			return;
		}
		QScrollBar::keyPressEvent(event);
	}
};

} // namespace

ScrollBarHost::ScrollBarHost(BScrollBar* bar, QWidget* canvas)
	: fBar(bar),
	  fWidget(new HostScrollBar(bar->Orientation() == B_HORIZONTAL ? Qt::Horizontal : Qt::Vertical,
		  canvas))
{
	// Clicked or tabbed to, it takes the arrow and page keys, Home and End.
	fWidget->setFocusPolicy(Qt::StrongFocus);
	Update();
	QObject::connect(fWidget, &QScrollBar::valueChanged, [this](int value) {
		if (!fUpdating)
			fBar->SetValue(static_cast<float>(value));
	});
	// A page click moves by the large step, which may differ from the
	// visible extent that the host's page step stands for.
	QObject::connect(fWidget, &QScrollBar::actionTriggered, [this](int action) {
		int large = pixels(fBar->fLargeStep);
		if (action == QAbstractSlider::SliderPageStepAdd)
			fWidget->setSliderPosition(fWidget->value() + large);
		else if (action == QAbstractSlider::SliderPageStepSub)
			fWidget->setSliderPosition(fWidget->value() - large);
	});
}

ScrollBarHost::~ScrollBarHost()
{
	delete fWidget.data();
}

QScrollBar* ScrollBarHost::WidgetOf(const BScrollBar* bar)
{
	return bar->fHost != nullptr ? bar->fHost->Widget() : nullptr;
}

int ScrollBarHost::PageStep(const BScrollBar* bar)
{
	float range = bar->fMax - bar->fMin;
	float proportion = bar->fProportion;
	if (proportion > 0 && proportion < 1 && range > 0)
		return std::max(1, pixels(proportion * range / (1 - proportion)));
	return std::max(1, pixels(bar->fLargeStep));
}

void ScrollBarHost::Update()
{
	fUpdating = true;
	fWidget->setRange(pixels(fBar->fMin), pixels(fBar->fMax));
	fWidget->setSingleStep(std::max(1, pixels(fBar->fSmallStep)));
	fWidget->setPageStep(PageStep(fBar));
	fWidget->setValue(pixels(fBar->fValue));
	fUpdating = false;
}

void ScrollBarHost::Place()
{
	ViewHost::Place(fWidget, fBar);
}

} // namespace kit
