/*
 * Builds the calendar settings form and ties it to the model through one table of key-path
 * bindings. The events box stands outside that table: a click goes to changeShowCalendarEvents,
 * which writes the model, asks the event kit for access or shows the denied alert. The kit's
 * answer comes back through setRequestAccessResult and the model's value through
 * setShowCalendarEvents, which queues checkIfWeShowCalendarList to show or remove the calendar
 * list. Those steps share m_isCalendarAuthorized and m_showCalendarEvents. A separate event kit
 * must be set before attachModelToView, which binds to whichever kit is current.
 */
#include "app/preferences/panes/RBPrefCalendar.h"

#include "app/calendar/QXEventKit.h"
#include "app/calendar/ZVOutlineViewController.h"
#include "app/core/settings/RBPrefCalendarModel.h"
#include "app/core/texts/QXMessagesObject.h"

#include "app/preferences/RBPrefLocalized.h"
#include "platform/core/QXBinding.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

RBPrefCalendar::RBPrefCalendar(QWidget* parent)
    : RBPrefViewGeneric(parent)
{
    setObjectName(QStringLiteral("Calendar"));
    auto* form = rbPrefMakeForm();

    btnShowCalendarWeek = new RBPrefCheckBox(prefLocalized("Show &week numbers"));
    form->addRow(prefLocalized("Weeks:"), btnShowCalendarWeek);
    btnCalendarWeekStyleStandard = new RBPrefRadioButton(prefLocalized("&Regional"));
    btnCalendarWeekStyleISO = new RBPrefRadioButton(prefLocalized("&ISO 8601"));
    auto* styles = new QWidget;
    auto* stylesRow = new QHBoxLayout(styles);
    stylesRow->setContentsMargins(0, 0, 0, 0);
    // The group makes the two styles exclusive and, as a child of their row widget, is deleted
    // with it.
    auto* group = new QButtonGroup(styles);
    group->addButton(btnCalendarWeekStyleStandard);
    group->addButton(btnCalendarWeekStyleISO);
    stylesRow->addWidget(btnCalendarWeekStyleStandard);
    stylesRow->addWidget(btnCalendarWeekStyleISO);
    stylesRow->addStretch(1);
    styles->setAccessibleName(prefLocalized("Week numbering"));
    form->addRow(prefLocalized("Week numbering:"), styles);
    btnCalendarWeekMinimumDays = new RBPrefPopUp;
    // The tag is the number of days itself, 1 to 7, so the selectedTag binding carries the model's
    // value without conversion.
    for (int days = 1; days <= 7; ++days)
        btnCalendarWeekMinimumDays->addItemWithTitle(QString::number(days), days);
    titleCalendarWeekMinimumDays
        = rbPrefAddRow(form, prefLocalized("&Days in the first week:"), btnCalendarWeekMinimumDays);
    btnCalendarStartWeekOn = new RBPrefPopUp;
    rbPrefAddRow(form, prefLocalized("Week &starts on:"), btnCalendarStartWeekOn);
    btnCalendarYearlyQuarterStart = new RBPrefPopUp;
    rbPrefAddRow(form, prefLocalized("&Quarters start in:"), btnCalendarYearlyQuarterStart);

    // A plain check box with no binding, because turning it on may first need permission. Its
    // final state is set by checkIfWeShowCalendarList; clicked, unlike toggled, does not fire for
    // those setChecked calls, so they cannot loop back here.
    btnShowCalendarEvents = new QCheckBox(prefLocalized("Show my calendar &events"));
    btnShowCalendarEvents->setAccessibleName(prefLocalized("Show my calendar events"));
    form->addRow(prefLocalized("Events:"), btnShowCalendarEvents);
    connect(btnShowCalendarEvents, &QCheckBox::clicked, this, [this] { changeShowCalendarEvents(); });
    btnWhatNextOnScheduleComplication = new RBPrefCheckBox(prefLocalized("Show what is &next"));
    btnWhatCurrentOnScheduleComplication = new RBPrefCheckBox(prefLocalized("Show what is on n&ow"));
    form->addRow(QString(), btnWhatNextOnScheduleComplication);
    form->addRow(QString(), btnWhatCurrentOnScheduleComplication);

    calendarOutlineView = new QTreeWidget;
    calendarOutlineView->setObjectName(QStringLiteral("calendarOutlineView"));
    calendarOutlineView->setHeaderHidden(true);
    calendarOutlineView->setAccessibleName(prefLocalized("Calendars shown"));
    calendarOutlineView->setMinimumSize(300, 120);
    calendarOutlineView->setEnabled(false);
    m_calendarsTitle = rbPrefAddRow(form, prefLocalized("&Calendars:"), calendarOutlineView);
    // The list and its caption show only while events are on and access is granted.
    calendarOutlineView->hide();
    m_calendarsTitle->hide();

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(24, 20, 24, 20);
    box->addLayout(form);
    box->addStretch(1);
}

// Runs while the child widgets still exist, since QWidget deletes them later; the bindings and the
// outline controller must let go of them before that.
RBPrefCalendar::~RBPrefCalendar()
{
    removeCustomControl();
}

// The pointer is weak, so a kit that was given and then destroyed also falls back to the shared
// one.
QXEventKit* RBPrefCalendar::eventKit() const
{
    return m_eventKit ? m_eventKit.data() : QXEventKit::sharedInstance();
}

// Attaching and removing both use this table, so a row added here is bound and unbound alike. The
// last two rows target the pane itself, which is why a const method needs the cast.
QList<RBPrefBinding> RBPrefCalendar::bindings() const
{
    auto* self = const_cast<RBPrefCalendar*>(this);
    return {
        { btnShowCalendarWeek, "value", "showCalendarWeek" },
        { btnCalendarWeekStyleStandard, "value", "calendarWeekStyleStandard" },
        { btnCalendarWeekStyleStandard, "enabled", "calendarWeekStyleStandardisEnabled" },
        { btnCalendarWeekStyleISO, "value", "calendarWeekStyleISO" },
        { btnCalendarWeekStyleISO, "enabled", "calendarWeekStyleISOisEnabled" },
        { btnCalendarWeekMinimumDays, "selectedTag", "calendarWeekMinimumDays" },
        { btnCalendarWeekMinimumDays, "enabled", "calendarWeekMinimumDaysisEnabled" },
        { titleCalendarWeekMinimumDays, "enabled", "calendarWeekMinimumDaysisEnabled" },
        { btnCalendarStartWeekOn, "selectedTag", "calendarStartWeekOn" },
        { btnCalendarYearlyQuarterStart, "selectedTag", "calendarYearlyQuarterStart" },
        { btnWhatNextOnScheduleComplication, "value", "whatNextOnScheduleComplication" },
        { btnWhatNextOnScheduleComplication, "enabled", "whatNextOnScheduleComplicationisEnabled" },
        { btnWhatCurrentOnScheduleComplication, "value", "whatCurrentOnScheduleComplication" },
        { btnWhatCurrentOnScheduleComplication, "enabled", "whatCurrentOnScheduleComplicationisEnabled" },
        { self, "isCalendarAuthorized", "isCalendarAuthorized" },
        { self, "showCalendarEvents", "showCalendarEvents" },
    };
}

void RBPrefCalendar::populateStartWeekOn()
{
    btnCalendarStartWeekOn->removeAllItems();
    auto* calendar = modelAs<RBPrefCalendarModel>();
    btnCalendarStartWeekOn->addItems(calendar ? calendar->startWeekOnList() : QStringList());
}

void RBPrefCalendar::populateQuarters()
{
    btnCalendarYearlyQuarterStart->removeAllItems();
    auto* calendar = modelAs<RBPrefCalendarModel>();
    btnCalendarYearlyQuarterStart->addItems(calendar ? calendar->startQuarterOnList() : QStringList());
}

// The two lists are filled first, so that the items exist when the bindings bring the tags to
// select. Each fill clears the old items, so attaching again does not duplicate them.
void RBPrefCalendar::attachModelToView()
{
    populateStartWeekOn();
    populateQuarters();
    rbPrefBindAll(bindings(), model());
    if (QXEventKit* kit = eventKit())
        qxbindToObjectWithKeyPath(
            this, QStringLiteral("requestAccessResult"), kit, QStringLiteral("requestAccessResult"));
}

void RBPrefCalendar::removeCustomControl()
{
    rbPrefUnbindAll(bindings());
    qxunbindToObjectWithKeyPath(this, QStringLiteral("requestAccessResult"));
    deallocOutlineViewController();
}

// Only enables or disables the list. Whether it is visible is decided in
// checkIfWeShowCalendarList, which a change of showCalendarEvents queues.
void RBPrefCalendar::setIsCalendarAuthorized(int value)
{
    m_isCalendarAuthorized = value;
    calendarOutlineView->setEnabled(value == 1);
}

// The field starts at -1, so the model's first value, even 0, counts as a change and queues a
// check.
void RBPrefCalendar::setShowCalendarEvents(qint64 value)
{
    if (value == m_showCalendarEvents)
        return;
    m_showCalendarEvents = value;
    // After the binding update that brought the value has finished.
    if (m_recheckQueued)
        return;
    // Several changes before the event loop turns share one check, which reads the last value:
    // going 1, 0, 1 checks once, with 1. The timer's context is the pane, so nothing runs after
    // the pane is destroyed.
    m_recheckQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_recheckQueued = false;
        checkIfWeShowCalendarList();
    });
}

// The list needs both access (1) and a non-zero events value. If either is lacking, the model is
// set back to 0 too, so a stored 1 without access does not stay on.
void RBPrefCalendar::checkIfWeShowCalendarList()
{
    if (m_isCalendarAuthorized == 1 && m_showCalendarEvents != 0) {
        initOutlineViewController();
        btnShowCalendarEvents->setChecked(true);
        return;
    }
    deallocOutlineViewController();
    btnShowCalendarEvents->setChecked(false);
    if (auto* calendar = modelAs<RBPrefCalendarModel>())
        calendar->setShowCalendarEvents(0);
}

// The box has already toggled itself when this runs, so the decision rests on
// m_showCalendarEvents, not on the check mark. Turning events off needs no access check.
void RBPrefCalendar::changeShowCalendarEvents()
{
    auto* calendar = modelAs<RBPrefCalendarModel>();
    if (!calendar)
        return;
    if (m_showCalendarEvents != 0) {
        calendar->setShowCalendarEvents(0);
        return;
    }
    switch (m_isCalendarAuthorized) {
    case 0:
        // The answer arrives through requestAccessResult.
        if (QXEventKit* kit = eventKit()) {
            // 2 is neither of the answers that setRequestAccessResult acts on, and it makes a
            // following 0 or 1 a change even if the same answer came before.
            kit->setRequestAccessResult(2);
            kit->requestAccessToCalendar();
        }
        break;
    case 2:
        // Undoes the click before the alert opens, so the box does not look on while the user
        // reads that access is denied.
        btnShowCalendarEvents->setChecked(false);
        showAlertCalendarAccessDenied();
        break;
    default:
        calendar->setShowCalendarEvents(1);
        break;
    }
}

// Acts on 1 (granted) and 0 (refused); any other value is only stored. The list check is queued,
// so it runs after both assignments and not between them.
void RBPrefCalendar::setRequestAccessResult(int value)
{
    m_requestAccessResult = value;
    auto* calendar = modelAs<RBPrefCalendarModel>();
    if (!calendar)
        return;
    // The pane's own value goes to the opposite first, so the model's answer always arrives as a
    // change and the calendar list is checked again.
    if (value == 1) {
        setShowCalendarEvents(0);
        calendar->setShowCalendarEvents(1);
    } else if (value == 0) {
        setShowCalendarEvents(1);
        calendar->setShowCalendarEvents(0);
    }
}

void RBPrefCalendar::showAlertCalendarAccessDenied()
{
    bool askAgain = false;
    // A presenter, when set, replaces the message box entirely, but its answer takes the same path
    // below.
    if (m_presentDenied) {
        askAgain = m_presentDenied();
    } else {
        QMessageBox alert(window());
        alert.setIcon(QMessageBox::Warning);
        alert.setText(QXMessagesObject::calendarPermissionDeniedTitle());
        alert.setInformativeText(QXMessagesObject::calendarPermissionDeniedMessagemacOS());
        // The decision is the program's own: the way back to it is here, not in a system panel.
        QPushButton* again = alert.addButton(
            QXMessagesObject::QXLocalizeString(QStringLiteral("Ask Again…")), QMessageBox::AcceptRole);
        // OK is the default, so pressing Return closes the alert without asking for access again.
        alert.setDefaultButton(alert.addButton(QMessageBox::Ok));
        rbPrefExec(alert);
        askAgain = alert.clickedButton() == again;
    }
    // The answer arrives through requestAccessResult, as for a first request.
    if (askAgain)
        if (QXEventKit* kit = eventKit())
            kit->requestAccessToCalendarAgain();
}

// The controller's existence is also the flag for a shown list, read by isCalendarListShown. A
// second call therefore does nothing, and the list is revealed only once the controller has its
// view and event kit.
void RBPrefCalendar::initOutlineViewController()
{
    if (m_outlineController)
        return;
    m_outlineController = new ZVOutlineViewController(this);
    m_outlineController->setOutlineViewCalendars(calendarOutlineView);
    if (QXEventKit* kit = eventKit())
        m_outlineController->bindToEventKit(kit);
    calendarOutlineView->show();
    m_calendarsTitle->show();
}

void RBPrefCalendar::deallocOutlineViewController()
{
    if (!m_outlineController)
        return;
    // The controller gives up the tree before it is deleted. The tree itself is kept, emptied and
    // hidden, for the next initOutlineViewController.
    m_outlineController->setOutlineViewCalendars(nullptr);
    // Deleting the object also nulls the QPointer, so a later init creates a new controller.
    delete m_outlineController.data();
    calendarOutlineView->clear();
    calendarOutlineView->hide();
    m_calendarsTitle->hide();
}
