#pragma once

#include "app/statusitem/ZVSICommonItem.h"

#include <QFont>

// The day of the month on a small calendar page, with the month or weekday in its top band when
// the display options ask for it. Redraws on the first tick of each minute only.
class ZVSICalendar : public ZVSICommonItem {
    Q_OBJECT
public:
    explicit ZVSICalendar(QWidget* parent = nullptr);

    QSizeF moduleSize() const override { return QSizeF(30, menubarHeight); }
    void updateComplication() override;
    QString accessibilityLabel() const override;

    QString month() const { return m_month; }
    QString weekday() const { return m_weekday; }
    QString day() const { return m_day; }
    QString titleText() const;
    QRectF titleTextRect() const { return m_titleTextRect; }
    QRectF calendarTextRect() const { return m_calendarTextRect; }
    static qint64 iconType();

protected:
    void dateProcessing() override;
    void drawItem(QPainter& painter) const override;

private:
    QImage updateImage() const;
    void updateTitleTextText();
    void updateCalendarText();
    QFont titleFont() const;
    QFont dayFont() const;

    QString m_month;
    QString m_weekday;
    QString m_day;
    QRectF m_titleTextRect;
    QRectF m_calendarTextRect;
};
