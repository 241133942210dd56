#pragma once

#include <QCoreApplication>
#include <QObject>

// The menu-bar time as the modules read it, set by the test. Setting it lets the queued redraws run.
class FakeMenubarTime : public QObject {
    Q_OBJECT
    Q_PROPERTY(double menubarDate READ menubarDate NOTIFY menubarDateChanged)
public:
    explicit FakeMenubarTime(double date = 0)
        : m_date(date)
    {
    }
    double menubarDate() const { return m_date; }
    void set(double date)
    {
        m_date = date;
        emit menubarDateChanged();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
signals:
    void menubarDateChanged();

private:
    double m_date = 0;
};
