#pragma once

#include "app/clockfaces/base/QXComplicationCommon.h"

#include <QPointer>

// The time of a world clock as text, in one label: horizontal rows, pin cards and the planner's
// knob. Pins and the Touch Bar follow the global time format; rows follow a clock's own format.
class ZVClockDigitalRegular : public QXComplicationCommon {
    Q_OBJECT
public:
    explicit ZVClockDigitalRegular(QWidget* parent = nullptr);
    quint32 clockOptionForRecord(const QVariantMap& record) const override;
    void updateComplication() override;
    virtual QXTextAttributes textAttribute() const;
    void refreshAttributes() override;
    void resizeSubLayer() override;
    QString timeTextForDate(platform::Date date) const;
};

// The time text of the vertical rows: a second, larger label takes over whenever the view is taller
// than the city-name line.
class ZVClockDigitalResizable : public ZVClockDigitalRegular {
    Q_OBJECT
public:
    explicit ZVClockDigitalResizable(QWidget* parent = nullptr);
    QXTextLabel* textLabelBig() const { return m_textLabelBig; }
    bool isBigSize() const;
    QXTextLabel* activeLayer() const;
    QXTextAttributes textAttributeDynamic();
    QXTextAttributes textAttributeAMPMDynamic();

    void setIsComplicationOnLeftSide(bool value) override;
    void setIsComplicationForHorizontalView(bool value) override;
    void setIsMapPin(bool value) override;
    void setIsComplicationLocatedInTouchBar(bool value) override;
    void refreshLayer() override;
    void refreshAttributes() override;
    void addExternalAnimDuringBoundsChangeWithAnim() override;
    void removeCustomControl() override;

private:
    QPointer<QXTextLabel> m_textLabelBig;
    std::optional<QXTextAttributes> m_cachedAttributesBig;
    std::optional<QXTextAttributes> m_cachedAttributesAMPMBig;
    std::optional<QXTextAttributes> m_cachedAttributesAMPM;
};

// The time at the end of the planned range, beside the planner knob's main time.
class ZVClockDigitalEndDate : public ZVClockDigitalRegular {
    Q_OBJECT
    Q_PROPERTY(double dateIncludingTimeScrubRightValue READ dateIncludingTimeScrubRightValue WRITE
            setDateIncludingTimeScrubRightValue)
public:
    explicit ZVClockDigitalEndDate(QWidget* parent = nullptr);
    double dateIncludingTimeScrubRightValue() const { return m_dateIncludingTimeScrubRightValue; }
    void setDateIncludingTimeScrubRightValue(double value);
    void updateComplication() override;
    void removeCustomControl() override;

private:
    double m_dateIncludingTimeScrubRightValue = 0;
};
