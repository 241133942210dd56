/*
 * Two settings panes that show their controls as public pointers and keep their lists of bindings
 * private. Both are used in the same order: construct, attachModelToView to bind the controls to
 * the model, removeCustomControl to unbind them. Their qint64 properties are targets for bindings:
 * the model's value is written to them, and the setters enable or grey the controls that depend on
 * it.
 */
#pragma once

#include "app/preferences/RBPrefViewGeneric.h"
#include "app/preferences/panes/RBPrefControls.h"

class QXDynamicTypeSlider;

// The Accessibility pane: text size, bold text and font of the interface and of the menu bar, the
// colour-blind palette, differentiating without colour, and haptic feedback.
class RBPrefAccessibility : public RBPrefViewGeneric {
    Q_OBJECT
    Q_PROPERTY(qint64 generalUseSystemSize READ generalUseSystemSize WRITE setGeneralUseSystemSize)
    Q_PROPERTY(qint64 menuBarUseSystemSize READ menuBarUseSystemSize WRITE setMenuBarUseSystemSize)
public:
    explicit RBPrefAccessibility(QWidget* parent = nullptr);
    ~RBPrefAccessibility() override;
    void attachModelToView() override;
    void removeCustomControl() override;

    qint64 generalUseSystemSize() const { return m_generalSystem; }
    void setGeneralUseSystemSize(qint64 value);
    qint64 menuBarUseSystemSize() const { return m_menuBarSystem; }
    void setMenuBarUseSystemSize(qint64 value);

    // The constructor fills these pointers and the pane owns the controls as its children, so they
    // must not be deleted from outside. Each one has an entry in bindings(); a control added here
    // needs one too.
    QXDynamicTypeSlider* sliderDynamicGeneralInterface = nullptr;
    QXDynamicTypeSlider* sliderDynamicMenubar = nullptr;
    RBPrefCheckBox* btnFontGeneralInterfaceBold = nullptr;
    RBPrefCheckBox* btnFontMenubarBold = nullptr;
    RBPrefCheckBox* btnColorBlind = nullptr;
    RBPrefCheckBox* btnHapticFeedback = nullptr;
    RBPrefCheckBox* btnDifferentiateColor = nullptr;
    RBPrefCheckBox* btnGeneralUseSystemSize = nullptr;
    RBPrefCheckBox* btnMenuBarUseSystemSize = nullptr;
    RBPrefPopUp* buttonFontGeneralInterfaceFamily = nullptr;
    RBPrefPopUp* buttonFontMenubarFamily = nullptr;

private:
    QList<RBPrefBinding> bindings() const;

    // The last values given to the setters. 0 leaves the matching size slider enabled.
    qint64 m_generalSystem = 0;
    qint64 m_menuBarSystem = 0;
};

// The widgets' options; the settings window builds it but does not list it.
class RBPrefWidget : public RBPrefViewGeneric {
    Q_OBJECT
    Q_PROPERTY(qint64 showCalendar READ showCalendar WRITE setShowCalendar)
public:
    explicit RBPrefWidget(QWidget* parent = nullptr);
    ~RBPrefWidget() override;
    void attachModelToView() override;
    void removeCustomControl() override;

    qint64 showCalendar() const { return m_showCalendar; }
    void setShowCalendar(qint64 value);

    RBPrefCheckBox* btnShowCalendar = nullptr;
    RBPrefCheckBox* btnCalendarWeekView = nullptr;
    RBPrefCheckBox* btnCalendarMonthView = nullptr;
    RBPrefCheckBox* btnWhatNextOnScheduleComplication = nullptr;
    RBPrefCheckBox* btnWhatCurrentOnScheduleComplication = nullptr;
    RBPrefCheckBox* btnShowMeetingSlider = nullptr;
    RBPrefCheckBox* btnMiniWorldClock = nullptr;
    RBPrefPopUp* btnMaxWorldClocksDisplay = nullptr;

private:
    QList<RBPrefBinding> bindings() const;
    // Kept for the getter; the setter is what changes the boxes, so assigning this field alone
    // would leave them as they were.
    qint64 m_showCalendar = 0;
};
