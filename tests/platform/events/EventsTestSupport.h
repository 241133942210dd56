#pragma once

#include <QByteArray>
#include <QDateTime>
#include <time.h>

namespace eventstest {

inline double utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return double(QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toSecsSinceEpoch());
}

// Sets the process's zone for one scope, so floating times and dates are read in it.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone)
        : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~ScopedZone()
    {
        qputenv("TZ", m_old);
        ::tzset();
    }

private:
    QByteArray m_old;
};

} // namespace eventstest
