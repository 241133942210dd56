#pragma once

#include "app/preferences/clock/QXButtonBusinessHourLayer.h"

#include <QAbstractButton>

// One half-hour button of the business-hours editor: an LED whose status a click moves on
// (0 → 1 → 2 → 0; any other status stays). Keyboard: Tab reaches it, Space clicks it.
class QXButtonBusinessHour : public QAbstractButton {
    Q_OBJECT
public:
    explicit QXButtonBusinessHour(QWidget* parent = nullptr);

    qint32 ledcolor() const { return m_ledcolor; }
    void setLedcolor(qint32 status);
    void goToNextLedStatus();
    QString timeString() const { return m_timeString; }
    void setTimeString(const QString& key) { m_timeString = key; }
    QString readableTimeString() const { return m_readableTimeString; }
    void setReadableTimeString(const QString& text);
    const QXButtonBusinessHourLayer& shapeLayer() const { return m_layer; }
    // "Business Hours", "Outside Business Hours", "Do Not Disturb" or "Unknown", localized.
    QString stringStatus() const;
    static QString stringStatusFor(qint32 status);
    // "<time>, <status>".
    QString accessibilityLabel() const;
    // Re-applies the status (palette or accessibility setting changed).
    void refreshLed();

    QSize sizeHint() const override { return QSize(16, 16); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateAccessibleName();
    qint32 m_ledcolor = 0;
    QString m_timeString;
    QString m_readableTimeString;
    QXButtonBusinessHourLayer m_layer;
};
