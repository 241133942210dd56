#pragma once

#include "platform/core/Date.h"

#include <QWidget>
#include <optional>

class QXAttributedString;

// The month and year of the panel the calendar shows, above the grid. The month name is shortened
// when the full title does not fit; the large window uses a bigger style.
class KVCalendarMonthTitleView : public QWidget {
    Q_OBJECT
public:
    explicit KVCalendarMonthTitleView(QWidget* parent = nullptr);

    double currentMonthToRef() const { return m_currentMonthToRef; }
    // Rounds up: a forward swipe shows the next month as soon as it starts.
    void setCurrentMonthToRef(double value);
    std::optional<platform::Date> monthDate() const { return m_monthDate; }
    void setMonthDate(std::optional<platform::Date> date);
    bool isLargeViewInmacOS() const { return m_large; }
    void setIsLargeViewInmacOS(bool large);
    // The title as it is drawn at the current width.
    QXAttributedString titleString() const;
    QString text() const;
    double titleHeight() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double m_currentMonthToRef = -1e9;
    std::optional<platform::Date> m_monthDate;
    bool m_large = false;
};
