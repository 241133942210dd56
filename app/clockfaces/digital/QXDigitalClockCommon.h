#pragma once

#include "app/clockfaces/base/ZVClockFaceTime.h"
#include "app/clockfaces/base/ZVShownClock.h"
#include "app/interfacekit/text/QXAttributedString.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "platform/core/Date.h"

#include <QPointer>
#include <memory>
#include <optional>

#include "app/interfacekit/text/QXTextLabel.h"
class ZVClockUnitClockTimeZoneObject;

// One style of the wide digital clock: the time in large digits and a small sub label with the
// AM/PM symbol or the military zone letter. Text is rebuilt at most once a minute of shown time
// (every tick on Mars); fonts only when the width or the fonts change.
class QXDigitalClockCommon : public QXViewLight {
    Q_OBJECT
public:
    explicit QXDigitalClockCommon(QWidget* parent = nullptr);

    QString bundleIdentifier() const { return m_clock.clock().identifier; }
    // The clock shown, as its host hands it over; the face redraws for it.
    void setClock(const ZVShownClock& clock);
    // The same clock's new record or time object, used from the next drawing on.
    void clockDidChange(const ZVShownClock& clock) { m_clock.take(clock); }
    void setBundleIdentifier(const QString& identifier) { setClock(ZVShownClock::forIdentifier(identifier)); }
    double date() const { return m_date; }
    void setDate(double date);
    double genelastDateUpdate() const { return m_throttle.lastMinute(); }
    QXTextLabel* textLabelMain() const { return m_textLabelMain; }
    QXTextLabel* textLabelSub() const { return m_textLabelSub; }

    virtual void initCustomControl() { }
    virtual void updateComplication();
    void refreshLayer() override;
    void removeCustomControl();
    // Room kept free between the digits and each side of the face, as much as the sub label's inset.
    static constexpr double digitsInset = 10.0;
    // Fonts follow the width; a layout pass that kept the width changes nothing.
    void qxlayout() override
    {
        if (bounds().width() != m_attributesWidth)
            refreshLayer();
    }

    const std::optional<QVariantMap>& modelData() const { return m_clock.clock().record; }
    bool isOnMars() const;
    // Whether the face shows seconds: its clock's options ask for them, or it is on Mars.
    bool showsSeconds() const;
    QString marsTimeZone() const;
    float longitude() const;
    std::shared_ptr<ZVClockUnitClockTimeZoneObject> timeZoneObject() const
    {
        return m_clock.clock().timeZone;
    }
    quint32 clockOption() const { return clockOptionForRecord(modelData().value_or(QVariantMap())); }
    // The same, for the record modelData() answers, by a caller that already holds it.
    quint32 clockOptionForRecord(const QVariantMap& record) const;
    platform::Date adjustedDate() const;
    QString qxDescription() const override;
    int updateCount() const { return m_updateCount; }

protected:
    void rebuildAttributes(double width);
    // The kind's fonts for a face of that width.
    virtual void buildAttributesForWidth(double width);
    // The widest main text the face can show, in the current fonts.
    virtual QXAttributedString widestMainText() const;
    virtual QString separator() const { return QStringLiteral(":"); }
    // The separator, or nothing while the options hide separators.
    QString shownSeparator() const;
    virtual void updateMainLabel();
    void updateSubLabel();
    QString digits(const QString& separator, quint32 options) const;

    std::optional<QXTextAttributes> m_cachedAttributes;
    std::optional<QXTextAttributes> m_cachedSubAttributes;

private:
    void throttledRedraw();

    ZVHeldClock m_clock;
    double m_date = 0;
    ZVMinuteThrottle m_throttle;
    bool m_isRemoving = false;
    double m_attributesWidth = -1;
    QPointer<QXTextLabel> m_textLabelMain;
    QPointer<QXTextLabel> m_textLabelSub;
    int m_updateCount = 0;
};

// Hours and minutes joined by ":" in one size, the sub label at the left.
class QXDigitalRegular : public QXDigitalClockCommon {
    Q_OBJECT
public:
    using QXDigitalClockCommon::QXDigitalClockCommon;
    void initCustomControl() override;
};

// Hours and minutes joined by "." in one size, the sub label at the right.
class QXDigitalDot : public QXDigitalClockCommon {
    Q_OBJECT
public:
    using QXDigitalClockCommon::QXDigitalClockCommon;
    void initCustomControl() override;

protected:
    QString separator() const override { return QStringLiteral("."); }
    void updateMainLabel() override;
};

// Large hours, a separator and small minutes, the sub label at the right near the digits' top.
class QXDigitalBigSmall : public QXDigitalClockCommon {
    Q_OBJECT
public:
    using QXDigitalClockCommon::QXDigitalClockCommon;
    void initCustomControl() override;
    platform::LayoutConstraint* subBottomConstraint() const { return m_subBottomConstraint; }

protected:
    void buildAttributesForWidth(double width) override;
    QXAttributedString widestMainText() const override;
    void updateMainLabel() override;

private:
    std::optional<QXTextAttributes> m_cachedAttributesSmall;
    std::optional<QXTextAttributes> m_cachedAttributesSeparator;
    QPointer<platform::LayoutConstraint> m_subBottomConstraint;
};
