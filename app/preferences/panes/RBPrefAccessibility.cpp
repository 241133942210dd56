/*
 * Two settings panes built as forms and connected to the model by lists of bindings. The
 * constructors make the controls; attachModelToView binds them and removeCustomControl, which the
 * destructors also call, unbinds the same list. Each pane also binds itself to keys that its check
 * boxes change: the box writes the model, the model writes the pane's property, and the setter
 * enables or greys the dependent controls. A change made elsewhere thus greys them just as a click
 * does.
 */
#include "app/preferences/panes/RBPrefAccessibility.h"

#include "app/core/haptics/QXHapticFeedback.h"
#include "app/core/settings/RBPrefGeneralModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/fonts/QXDynamicTypeSlider.h"
#include "app/preferences/RBPrefLocalized.h"

#include <QFormLayout>
#include <QSlider>
#include <QVBoxLayout>

namespace {
QXDynamicTypeSlider* makeSlider(const QString& name)
{
    auto* slider = new QXDynamicTypeSlider;
    slider->setMinimumSize(240, 28);
    slider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    slider->setAccessibleName(name);
    // The inner slider takes the keyboard focus through the proxy set below, so it needs the name
    // as well as the widget around it.
    if (QSlider* inner = slider->slider())
        inner->setAccessibleName(name);
    slider->setFocusProxy(slider->slider());
    return slider;
}
} // namespace

RBPrefAccessibility::RBPrefAccessibility(QWidget* parent)
    : RBPrefViewGeneric(parent)
{
    setObjectName(QStringLiteral("Accessibility"));
    auto* form = rbPrefMakeForm();
    // Both font pop-ups offer this list. What is bound is the selected tag and not the text, so a
    // translation does not affect the setting.
    const QStringList families = { prefLocalized("System"), prefLocalized("Rounded") };

    // The window's and the menu bar's controls read alike on screen, under their captions; a
    // screen reader hears each control alone, so each name says whose it is.
    btnGeneralUseSystemSize = new RBPrefCheckBox(prefLocalized("Use the &desktop's text size"));
    // The accessible name is written out separately, without the & that marks the access key in
    // the caption.
    btnGeneralUseSystemSize->setAccessibleName(prefLocalized("Use the desktop's text size in the window"));
    form->addRow(prefLocalized("Window text:"), btnGeneralUseSystemSize);
    sliderDynamicGeneralInterface = makeSlider(prefLocalized("Window text size"));
    form->addRow(prefLocalized("Size:"), sliderDynamicGeneralInterface);
    btnFontGeneralInterfaceBold = new RBPrefCheckBox(prefLocalized("&Bold text"));
    btnFontGeneralInterfaceBold->setAccessibleName(prefLocalized("Bold window text"));
    // The empty caption keeps the box in the column of the fields, under the group it belongs to.
    form->addRow(QString(), btnFontGeneralInterfaceBold);
    buttonFontGeneralInterfaceFamily = new RBPrefPopUp;
    buttonFontGeneralInterfaceFamily->addItems(families);
    buttonFontGeneralInterfaceFamily->setAccessibleName(prefLocalized("Window font"));
    rbPrefAddRow(form, prefLocalized("&Font:"), buttonFontGeneralInterfaceFamily);

    // The same words as for the window, but with Z as the access key where that box has D. No two
    // captions in this pane share a letter, so a new one has to take a letter that is still free.
    btnMenuBarUseSystemSize = new RBPrefCheckBox(prefLocalized("Use the desktop's text si&ze"));
    btnMenuBarUseSystemSize->setAccessibleName(prefLocalized("Use the desktop's text size in the menu bar"));
    form->addRow(prefLocalized("Menu bar text:"), btnMenuBarUseSystemSize);
    sliderDynamicMenubar = makeSlider(prefLocalized("Menu bar text size"));
    form->addRow(prefLocalized("Size:"), sliderDynamicMenubar);
    btnFontMenubarBold = new RBPrefCheckBox(prefLocalized("B&old text"));
    btnFontMenubarBold->setAccessibleName(prefLocalized("Bold menu bar text"));
    form->addRow(QString(), btnFontMenubarBold);
    buttonFontMenubarFamily = new RBPrefPopUp;
    buttonFontMenubarFamily->addItems(families);
    buttonFontMenubarFamily->setAccessibleName(prefLocalized("Menu bar font"));
    rbPrefAddRow(form, prefLocalized("Fo&nt:"), buttonFontMenubarFamily);

    btnColorBlind = new RBPrefCheckBox(prefLocalized("&Colour-blind palette"));
    form->addRow(prefLocalized("Colours:"), btnColorBlind);
    btnDifferentiateColor = new RBPrefCheckBox(prefLocalized("Differentiate &without colour"));
    form->addRow(QString(), btnDifferentiateColor);
    btnHapticFeedback = new RBPrefCheckBox(prefLocalized("&Haptic feedback"));
    form->addRow(QString(), btnHapticFeedback);

    // The controls were made without a parent. Putting the form into the pane's own layout makes
    // them children of the pane, which then owns them.
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(24, 20, 24, 20);
    box->addLayout(form);
    box->addStretch(1);
}

RBPrefAccessibility::~RBPrefAccessibility()
{
    // The controls are still alive here: QWidget's destructor deletes the children after this body
    // has run, so bindings() can name them.
    removeCustomControl();
}

// Each entry gives a target, the property set on it and the model's key. The two system-size keys
// are listed twice, once for the check box that changes them and once for the pane, whose setter
// greys the matching slider.
QList<RBPrefBinding> RBPrefAccessibility::bindings() const
{
    // The method is const, but a binding writes to its target, so the pane is listed through a
    // non-const pointer.
    auto* self = const_cast<RBPrefAccessibility*>(this);
    return {
        { btnFontGeneralInterfaceBold, "value", "generalInterfaceFontBold" },
        { btnFontMenubarBold, "value", "menuBarFontBold" },
        { buttonFontGeneralInterfaceFamily, "selectedTag", "generalInterfaceFontFamily" },
        { buttonFontMenubarFamily, "selectedTag", "menuBarFontFamily" },
        // The sliders write back their category when the user moves them.
        { sliderDynamicGeneralInterface, "selectedCategory", "generalInterfaceFontDynamicType" },
        { sliderDynamicMenubar, "selectedCategory", "menuBarFontDynamicType" },
        { btnColorBlind, "value", "colorBlindMode" },
        { btnHapticFeedback, "value", "hapticFeedback" },
        { btnDifferentiateColor, "value", "differentiateWithoutColor" },
        { btnGeneralUseSystemSize, "value", "generalUseSystemSize" },
        { btnMenuBarUseSystemSize, "value", "menuBarUseSystemSize" },
        { self, "generalUseSystemSize", "generalUseSystemSize" },
        { self, "menuBarUseSystemSize", "menuBarUseSystemSize" },
    };
}

void RBPrefAccessibility::attachModelToView()
{
    // Checked at each attach. Where haptics are not supported the box is hidden, yet it stays in
    // the bindings like the others.
    btnHapticFeedback->setVisible(QXHapticFeedback::isHapticSupported());
    rbPrefBindAll(bindings(), model());
}

void RBPrefAccessibility::removeCustomControl()
{
    rbPrefUnbindAll(bindings());
}

// Only 0 leaves the slider usable; any other value means that the desktop's size applies and the
// slider is greyed.
void RBPrefAccessibility::setGeneralUseSystemSize(qint64 value)
{
    m_generalSystem = value;
    sliderDynamicGeneralInterface->setEnabled(value == 0);
}

// Independent of the window's setting: one slider can be grey while the other is in use.
void RBPrefAccessibility::setMenuBarUseSystemSize(qint64 value)
{
    m_menuBarSystem = value;
    sliderDynamicMenubar->setEnabled(value == 0);
}

RBPrefWidget::RBPrefWidget(QWidget* parent)
    : RBPrefViewGeneric(parent)
{
    setObjectName(QStringLiteral("Widget"));
    auto* form = rbPrefMakeForm();
    // Makes one row and stores its box in the member passed by reference. A row without a caption
    // gets an empty label, so "Calendar:" heads the week and month boxes too.
    auto check = [form](RBPrefCheckBox*& box, const char* title, const char* caption = nullptr) {
        box = new RBPrefCheckBox(prefLocalized(title));
        form->addRow(caption ? prefLocalized(caption) : QString(), box);
    };
    check(btnShowCalendar, "Show the &calendar", "Calendar:");
    check(btnCalendarWeekView, "&Week view");
    check(btnCalendarMonthView, "&Month view");
    check(btnWhatNextOnScheduleComplication, "Show what is &next", "Events:");
    check(btnWhatCurrentOnScheduleComplication, "Show what is on n&ow");
    check(btnShowMeetingSlider, "Show the meeting &planner", "Clocks:");
    check(btnMiniWorldClock, "M&ini clocks");
    btnMaxWorldClocksDisplay = new RBPrefPopUp;
    // The choices come from the settings model's class; the chosen tag is bound to
    // worldClocksMaxDisplayMode.
    btnMaxWorldClocksDisplay->addItems(RBPrefGeneralModel::worldClocksMaxDisplay());
    rbPrefAddRow(form, prefLocalized("Clocks &shown:"), btnMaxWorldClocksDisplay);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(24, 20, 24, 20);
    box->addLayout(form);
    box->addStretch(1);
}

RBPrefWidget::~RBPrefWidget()
{
    removeCustomControl();
}

// The showCalendar key is listed for the box and for the pane, so that setShowCalendar hears of a
// change whoever made it.
QList<RBPrefBinding> RBPrefWidget::bindings() const
{
    auto* self = const_cast<RBPrefWidget*>(this);
    return {
        { btnShowCalendar, "value", "showCalendar" },
        { btnCalendarWeekView, "value", "calendarWeekView" },
        { btnCalendarMonthView, "value", "calendarMonthView" },
        { btnWhatNextOnScheduleComplication, "value", "whatNextOnScheduleComplication" },
        { btnWhatCurrentOnScheduleComplication, "value", "whatCurrentOnScheduleComplication" },
        { btnMaxWorldClocksDisplay, "selectedTag", "worldClocksMaxDisplayMode" },
        { btnShowMeetingSlider, "value", "showMeetingSlider" },
        { btnMiniWorldClock, "value", "miniWorldClockMode" },
        { self, "showCalendar", "showCalendar" },
    };
}

void RBPrefWidget::attachModelToView()
{
    rbPrefBindAll(bindings(), model());
    // Applied directly too, so that the week and month boxes are right at once without relying on
    // a first write by the binding. A model without this property reads as 0, which greys both.
    if (model())
        setShowCalendar(model()->property("showCalendar").toLongLong());
}

void RBPrefWidget::removeCustomControl()
{
    rbPrefUnbindAll(bindings());
}

// Greys or enables the two view boxes without touching their ticks, so the choice of views is not
// altered by turning the calendar off.
void RBPrefWidget::setShowCalendar(qint64 value)
{
    m_showCalendar = value;
    btnCalendarWeekView->setEnabled(value != 0);
    btnCalendarMonthView->setEnabled(value != 0);
}
