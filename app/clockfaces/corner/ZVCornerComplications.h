#pragma once

#include "app/clockfaces/base/QXComplicationCommon.h"
#include "platform/time/TimeZone.h"

#include <optional>

// The one-line texts of the corner slots of a world-clock row.

// The clock's country in the user's language.
class ZVComplicationCountry : public QXComplicationCommon {
    Q_OBJECT
public:
    using QXComplicationCommon::QXComplicationCommon;
    QString loacalisedCountryName() const;
    void updateView() override;
    void forceUpdateComplication() override;
};

// The clock's offset from the user's zone (the Mars time kind and longitude on Mars).
class ZVComplicationTimeOffset : public QXComplicationCommon {
    Q_OBJECT
public:
    using QXComplicationCommon::QXComplicationCommon;
    void updateView() override;
    void updateComplication() override { updateView(); }
};

// A reference zone's abbreviation and the clock's offset from it.
class ZVComplicationTimeZoneOffset : public QXComplicationCommon {
    Q_OBJECT
public:
    using QXComplicationCommon::QXComplicationCommon;
    qint64 timeZoneIntegerForComplication() const;
    QString currentTimeZoneForComplication() const;
    // The reference zone of tags 0 to 8; none above.
    static std::optional<platform::TimeZone> timeZoneForTag(qint64 tag);
    void updateComplication() override;
};

// Today, tomorrow or yesterday of the clock relative to the user's day.
class ZVComplicationTodayYesterday : public QXComplicationCommon {
    Q_OBJECT
public:
    using QXComplicationCommon::QXComplicationCommon;
    QString diffDayFromRefTimZoneForDate(double date) const;
    void updateComplication() override;
};

// The clock's weekday.
class ZVComplicationMondayTuesday : public QXComplicationCommon {
    Q_OBJECT
public:
    using QXComplicationCommon::QXComplicationCommon;
    void updateComplication() override;
};

// The clock's time in 12-hour form with AM/PM, whatever the time format.
class QXComplicationAMPM : public QXComplicationCommon {
    Q_OBJECT
public:
    using QXComplicationCommon::QXComplicationCommon;
    void updateView() override;
    void updateComplication() override { updateView(); }
};

// The clock's time in 24-hour form, whatever the time format.
class QXComplication24Hours : public QXComplicationCommon {
    Q_OBJECT
public:
    using QXComplicationCommon::QXComplicationCommon;
    void updateView() override;
    void updateComplication() override { updateView(); }
};

// The clock's date (abbreviated weekday, day, abbreviated month).
class QXComplicationDate : public QXComplicationCommon {
    Q_OBJECT
public:
    using QXComplicationCommon::QXComplicationCommon;
    void updateView() override;
    void updateComplication() override { updateView(); }
};
