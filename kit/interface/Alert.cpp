#include "Alert.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <vector>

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
	if (last != nullptr)
		box->setDefaultButton(last);

	int32 answer = -1;
	QEventLoop loop;
	QObject::connect(box, &QMessageBox::buttonClicked, [&answer](QAbstractButton* button) {
		answer = button->property(kIndexProperty).toInt();
	});
	QObject::connect(box, &QDialog::finished, &loop, &QEventLoop::quit);

	fBox = box;
	showing().push_back(this);
	kit::EventQueue::Default().Hold();
	box->show();
	loop.exec();
	kit::EventQueue::Default().Release();
	auto& alerts = showing();
	alerts.erase(std::remove(alerts.begin(), alerts.end(), this), alerts.end());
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
	if (box == nullptr)
		return;
	for (QAbstractButton* button : box->buttons()) {
		if (button->property(kIndexProperty).toInt() == index) {
			button->click();
			return;
		}
	}
}
