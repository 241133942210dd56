#pragma once

#include "platform/core/Date.h"
#include "widgets/calendar/DateDateFormmatter.h"

#include <QObject>
#include <optional>

namespace calendarwidget {

// The two date texts of the large calendar widget, published only when they change.
class DisplayDateModel final : public QObject {
    Q_OBJECT

public:
    explicit DisplayDateModel(QObject* parent = nullptr);

    std::optional<QString> lastTimeStringTop;
    std::optional<QString> lastTimeStringBottom;
    DateDateFormmatter dateFormatter;
    platform::Date date;
    QString dateStringTop;
    QString dateStringBottom;
    float offsetDay = 0;
    float offsetMonth = 0;
    DateStyle dateStyle = DateStyle::daynumber;

    // The date the formatters write: the first day of a shifted month when offsetMonth is set,
    // else the date moved by offsetDay days.
    platform::Date displayedDate() const;
    void updateDateStringTop();
    void updateDateStringBottom();

signals:
    void changed();
};

} // namespace calendarwidget
