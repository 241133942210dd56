#pragma once

#include "app/clockfaces/cityname/ZVCityName.h"
#include "app/clockfaces/digitaltext/ZVClockDigitalTexts.h"
#include "app/clockfaces/led/ZVComplicationLed.h"
#include "app/interfacekit/views/QXViewLight.h"

#include <QColor>
#include <QPointer>
#include <cstdint>

class QXTimer;

// The card beside a pin: its clock's city name above its time, aligned towards the pin. Both
// lines are complications, which follow the map's timer and redraw once a minute.
class QXMapUnitPinCard : public QXViewLight {
    Q_OBJECT
public:
    explicit QXMapUnitPinCard(QWidget* parent = nullptr);
    ~QXMapUnitPinCard() override;
    void setBundleIdentifier(const QString& id, const QVariantMap& record, QXTimer* timer);
    QString bundleIdentifier() const { return m_id; }
    void setPlacement(std::int32_t location);
    std::int32_t placement() const { return m_placement; }
    void setIsInBackgroundModeOnly(bool on);
    void removeCustomControl();
    // Takes the current text heights again (font-size changes).
    void forceUpdateComplication();
    // Sizes the card to its texts, telling the pin when that changed its size.
    void fitToContent();

    ZVCityName* cityComplication() const { return m_city; }
    ZVClockDigitalRegular* timeComplication() const { return m_time; }
    QString cityText() const;
    QString timeText() const;
    // Height of one text line: the medium complication height of the current font size.
    double textHeight() const { return m_textHeight; }
    // The content size: the wider text, two lines overlapping by 3 points.
    QSizeF cardSize() const;
    bool isOnLeftSide() const { return m_onLeftSide; }
    bool isHorizontal() const { return m_horizontal; }
    // Places the two lines in the card's current bounds.
    void layoutComplications();
    void qxUINeedRefreshDueToDynamicFont() override;

signals:
    // The texts changed their size: the pin places the card again on its side.
    void cardSizeChanged();

protected:
    void layout() override;

private:
    void applyTextHeights();
    QString m_id;
    QPointer<ZVCityName> m_city;
    QPointer<ZVClockDigitalRegular> m_time;
    double m_textHeight = 10;
    std::int32_t m_placement = 1;
    bool m_placementApplied = false;
    bool m_onLeftSide = false;
    bool m_horizontal = true;
};

// A 9 x 9 point pin at its clock's latitude and longitude, owning its card (which lives in the
// pins view, beside the pin).
class QXMapUnitPin : public QXViewLight {
    Q_OBJECT
public:
    static constexpr double pinSize = 9.0;
    explicit QXMapUnitPin(QWidget* parent = nullptr);
    ~QXMapUnitPin() override;

    void setBundleIdentifier(const QString& id, const QVariantMap& record, QXTimer* timer);
    QString bundleIdentifier() const { return m_id; }
    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    QXMapUnitPinCard* card() const { return m_card; }
    ZVComplicationLed* ledView() const { return m_led; }

    // Centre of the pin in a pins view of the given size (y growing upward): the map's projection,
    // the left edge at longitude -180, the right at 180, the bottom at latitude -90, the top at 90.
    static QPointF centreInSize(const QSizeF& size, double longitude, double latitude);
    // The card's frame beside a pin frame for a location (y growing upward); any other value
    // leaves the card where the first location puts it.
    static QRectF cardFrameForPin(const QRectF& pinFrame, const QSizeF& card, std::int32_t location);

    void setLabelPlacement(std::int32_t location);
    std::int32_t labelPlacement() const { return m_labelPlacement; }
    void updateGeometryProterty();
    QRectF pinPlacementRectangle() const { return m_pinPlacementRectangle; }
    void setIsInBackgroundModeOnly(bool on);
    void qxSetAlphaValue(double alpha);
    void removeCustomControl();

    // Removal bookkeeping of the pins view: a fade in progress and its token.
    bool isFadingOut() const { return m_fadeToken != 0; }
    std::uint64_t fadeToken() const { return m_fadeToken; }
    void setFadeToken(std::uint64_t token) { m_fadeToken = token; }

private:
    QString m_id;
    QPointer<QXMapUnitPinCard> m_card;
    QPointer<ZVComplicationLed> m_led;
    double m_latitude = 0;
    double m_longitude = 0;
    QRectF m_pinPlacementRectangle;
    std::int32_t m_labelPlacement = 1;
    std::uint64_t m_fadeToken = 0;
};
