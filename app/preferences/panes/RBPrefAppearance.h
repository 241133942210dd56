#pragma once

#include "app/preferences/RBPrefViewGeneric.h"
#include "app/preferences/panes/RBPrefControls.h"

#include <QPointer>

#include "app/worldclocks/ZVClockUnitView.h"

class KVColorThemeButton;
class QXViewLight;

// The Appearance pane: faces, window colour and transparency, menu-bar options, and the four
// complication slots of a clock row, with a live preview row that follows every change.
class RBPrefAppearance : public RBPrefViewGeneric {
    Q_OBJECT
    Q_PROPERTY(QString topLeftComplicationIdentifier READ topLeftComplicationIdentifier WRITE
            setTopLeftComplicationIdentifier)
    Q_PROPERTY(QString topRightComplicationIdentifier READ topRightComplicationIdentifier WRITE
            setTopRightComplicationIdentifier)
    Q_PROPERTY(QString bottomLeftComplicationIdentifier READ bottomLeftComplicationIdentifier WRITE
            setBottomLeftComplicationIdentifier)
    Q_PROPERTY(QString bottomRightComplicationIdentifier READ bottomRightComplicationIdentifier WRITE
            setBottomRightComplicationIdentifier)
    Q_PROPERTY(qint64 timeZoneForLeftComplication READ timeZoneForLeftComplication WRITE
            setTimeZoneForLeftComplication)
    Q_PROPERTY(qint64 timeZoneForRightComplication READ timeZoneForRightComplication WRITE
            setTimeZoneForRightComplication)
    Q_PROPERTY(qint64 windowColor READ windowColor WRITE setWindowColor)
public:
    // The slots' choices, in menu order (item tag = position).
    static const QStringList& complicationIdentifiers();

    explicit RBPrefAppearance(QWidget* parent = nullptr);
    ~RBPrefAppearance() override;
    void attachModelToView() override;
    void removeCustomControl() override;

    QString topLeftComplicationIdentifier() const { return m_slots[0]; }
    void setTopLeftComplicationIdentifier(const QString& value) { setSlot(0, value); }
    QString topRightComplicationIdentifier() const { return m_slots[1]; }
    void setTopRightComplicationIdentifier(const QString& value) { setSlot(1, value); }
    QString bottomLeftComplicationIdentifier() const { return m_slots[2]; }
    void setBottomLeftComplicationIdentifier(const QString& value) { setSlot(2, value); }
    QString bottomRightComplicationIdentifier() const { return m_slots[3]; }
    void setBottomRightComplicationIdentifier(const QString& value) { setSlot(3, value); }
    qint64 timeZoneForLeftComplication() const { return m_timeZoneLeft; }
    void setTimeZoneForLeftComplication(qint64 value);
    qint64 timeZoneForRightComplication() const { return m_timeZoneRight; }
    void setTimeZoneForRightComplication(qint64 value);
    qint64 windowColor() const { return m_windowColor; }
    void setWindowColor(qint64 value);
    void changeColor(int tag);
    // The slot's caption: its label, and for a time-zone offset the zone in parentheses.
    QString slotLabelText(int slot) const;
    ZVClockUnitView* clockView() const { return m_clockView; }

    RBPrefRadioButton* btnDigitalAnalogDigital = nullptr;
    RBPrefRadioButton* btnDigitalAnalogAnalog = nullptr;
    RBPrefCheckBox* btnCalendarIconColored = nullptr;
    RBPrefCheckBox* btnWindowTransparency = nullptr;
    RBPrefCheckBox* btnWindowColorAsMenubar = nullptr;
    RBPrefCheckBox* btnInvertMoonPhaseEmisphere = nullptr;
    RBPrefPopUp* btnMenubarHighlightType = nullptr;
    RBPrefPopUp* btnAnalogClockFace = nullptr;
    RBPrefPopUp* btnDigitalClockFace = nullptr;
    QList<KVColorThemeButton*> windowColorButtons;
    // Top left, top right, bottom left, bottom right.
    QList<RBPrefPopUp*> complicationPopUps;
    RBPrefPopUp* btnTimeZoneForLeftComplication = nullptr;
    RBPrefPopUp* btnTimeZoneForRightComplication = nullptr;
    QXViewLight* unitClockContainer = nullptr;

private:
    QList<RBPrefBinding> bindings() const;
    void setSlot(int slot, const QString& identifier);
    void chooseSlot(int slot, qint64 tag);
    void addUnitClock();
    // The preview is as tall as a row of the window at the current text size.
    void fitPreviewToTextSize();
    void updateSlotAccessibility(int slot);

    QString m_slots[4];
    qint64 m_timeZoneLeft = 0;
    qint64 m_timeZoneRight = 0;
    qint64 m_windowColor = -1;
    QPointer<ZVClockUnitView> m_clockView;
};
