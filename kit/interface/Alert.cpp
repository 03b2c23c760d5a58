/*
 * Shows an alert as a Qt message box and blocks the caller in a local event loop until the box
 * finishes. Go() builds the box, lists alert and box in two function-level stacks, holds the
 * program's queue, and undoes all of it once the loop ends. Nested alerts stack up, so Current()
 * answers the innermost. An alert must come from new, since Go() deletes it.
 */
#include "Alert.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <algorithm>
#include <memory>
#include <vector>

#include "AppLoop.h"
#include "Application.h"
#include "ApplicationAccess.h"
#include "EventQueue.h"
#include "HostApplication.h"

namespace {

const char kIndexProperty[] = "alertButtonIndex";

// The alerts whose Go() runs, innermost last.
std::vector<BAlert*>& showing()
{
	static std::vector<BAlert*> alerts;
	return alerts;
}

// A termination signal ends every alert, innermost first, as if none of
// its buttons was pressed, and the quit it asked for follows.
std::vector<QMessageBox*>& showing_boxes()
{
	static std::vector<QMessageBox*> boxes;
	return boxes;
}

void end_alerts()
{
	// done() merely asks each box's loop to quit; Go() takes the box off the list after its exec()
	// returns, so the list does not change during this walk.
	for (auto box = showing_boxes().rbegin(); box != showing_boxes().rend(); ++box)
		(*box)->done(0);
}

QMessageBox::Icon icon_for(alert_type type)
{
	switch (type) {
		case B_EMPTY_ALERT:
			return QMessageBox::NoIcon;
		case B_WARNING_ALERT:
			return QMessageBox::Warning;
		case B_STOP_ALERT:
			return QMessageBox::Critical;
		default:
			return QMessageBox::Information;
	}
}

} // namespace

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
	const char* button2, button_width, alert_type type)
	: fTitle(title != nullptr ? title : ""),
	  fText(text != nullptr ? text : ""),
	  fType(type)
{
	const char* labels[3] = {button0, button1, button2};
	// The first null ends the labels: with button1 null, a button2 is ignored.
	for (int i = 0; i < 3 && labels[i] != nullptr; i++)
		fButtons[i] = labels[i];
}

BAlert::~BAlert()
{
	delete static_cast<QMessageBox*>(fBox);
}

int32 BAlert::CountButtons() const
{
	int32 count = 0;
	// An empty label ends the count too: "Yes", "", "No" counts 1, and Go() adds just the first
	// button.
	while (count < 3 && !fButtons[count].empty())
		count++;
	return count;
}

const char* BAlert::ButtonLabel(int32 index) const
{
	if (index < 0 || index >= CountButtons())
		return nullptr;
	return fButtons[index].c_str();
}

// A local event loop keeps every window working while the program's queue
// is held, so that no message is handled behind the alert's back.
int32 BAlert::Go()
{
	kit::ensure_host_application();
	auto* box = new QMessageBox(icon_for(fType), QString::fromStdString(fTitle),
		QString::fromStdString(fText), QMessageBox::NoButton);
	box->setTextFormat(Qt::PlainText);
	box->setWindowModality(Qt::NonModal);
	QPushButton* last = nullptr;
	for (int32 i = 0; i < CountButtons(); i++) {
		last = box->addButton(QString::fromStdString(fButtons[i]), QMessageBox::ActionRole);
		last->setProperty(kIndexProperty, i);
	}
	// The last button answers Enter: with "Cancel" and "OK" that is "OK", index 1.
	if (last != nullptr)
		box->setDefaultButton(last);

	// Stays -1 when end_alerts() finishes the box, because done() emits no buttonClicked.
	int32 answer = -1;
	QEventLoop loop;
	QObject::connect(box, &QMessageBox::buttonClicked,
		[&answer](QAbstractButton* button) { answer = button->property(kIndexProperty).toInt(); });
	QObject::connect(box, &QDialog::finished, &loop, &QEventLoop::quit);

	// Before the application's loop runs (an alert from its constructor),
	// nothing else reads the termination signals.
	kit::set_modal_end(end_alerts);
	std::unique_ptr<QSocketNotifier> signals;
	if (be_app != nullptr) {
		kit::AppLoop& appLoop = kit::ApplicationAccess::Loop(be_app);
		// Where the application's loop already watches the signals, a second notifier on the same
		// descriptor is not made.
		if (!appLoop.SignalsWatched() && appLoop.SignalFd() >= 0) {
			signals = std::make_unique<QSocketNotifier>(appLoop.SignalFd(), QSocketNotifier::Read);
			QObject::connect(signals.get(), &QSocketNotifier::activated,
				[&appLoop] { appLoop.HandleSignal(); });
		}
	}

	fBox = box;
	showing().push_back(this);
	showing_boxes().push_back(box);
	kit::EventQueue::Default().Hold();
	box->show();
	loop.exec();
	signals.reset();
	auto& boxes = showing_boxes();
	boxes.erase(std::remove(boxes.begin(), boxes.end(), box), boxes.end());
	kit::EventQueue::Default().Release();
	auto& alerts = showing();
	alerts.erase(std::remove(alerts.begin(), alerts.end(), this), alerts.end());
	// The destructor deletes the box as well, so from here on only locals such as answer may be
	// used.
	delete this;
	return answer;
}

BAlert* BAlert::Current()
{
	return showing().empty() ? nullptr : showing().back();
}

void BAlert::Press(int32 index)
{
	auto* box = static_cast<QMessageBox*>(fBox);
	// Before Go() has made the box there is nothing to press.
	if (box == nullptr)
		return;
	for (QAbstractButton* button : box->buttons()) {
		if (button->property(kIndexProperty).toInt() == index) {
			button->click();
			return;
		}
	}
}
