#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

namespace platform {

class FileWatcher;

// Tells the program when the machine goes to sleep and wakes (logind's PrepareForSleep on the
// system bus), when the system clock is set (a cancel-on-set timer; a step forward too small to
// show is not told), when the time zone changes (localtime and timezone in /etc; the TZ variable of
// a running process cannot change and is not watched) or its rules change (files of the tzdata
// folder replaced by an update), and when the locale changes (QEvent::LocaleChange on the
// application). Before each signal ICU's default zone or locale is reset, so whatever the program
// formats in its handlers is already right. Where there is no logind or no system bus, sleep and
// wake simply never come. Main thread only; created on first use.
class SystemEvents final : public QObject {
    Q_OBJECT
public:
    enum class Event { WillSleep, DidWake, ClockChange, TimeZoneChange, LocaleChange };

    static SystemEvents& sharedInstance();

    // Delivers an event exactly as the system's own would be delivered: resets, then signals.
    void simulate(Event event);

    // The system clock was set, and now reads this many seconds ahead of the monotonic clock
    // (tests only). A clock set forward by less than 50 ms in all since the last set told is not
    // told: nothing shown can change by it.
    void clockSetForTesting(double aheadOfTimers);

    // Watches another folder than /etc for the zone files (tests only).
    void setZoneFolderForTesting(const QString& folder);
    // Watches another folder than $TZDIR (else /usr/share/zoneinfo) for the zone rules (tests only).
    void setZoneRulesFolderForTesting(const QString& folder);

    // How the time library rebuilds the machine's zone from the system's rules, and re-reads
    // those rules when their files change (a tzdata update: then the zone-change path runs).
    // Without them ICU's own guess of the zone is used. Safe to call before the instance exists.
    static void setTimeZoneHandlers(void (*resetSystemZone)(), void (*reloadZoneRules)());

signals:
    void willSleep();
    void didWake();
    void clockDidChange();
    void timeZoneDidChange();
    void localeDidChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void prepareForSleep(bool starting);
    void clockWasSet();
    void zoneFolderChanged();
    void zoneRulesChanged();

private:
    explicit SystemEvents(QObject* parent);
    ~SystemEvents() override;

    void watchSleep();
    void watchClock();
    void armClockTimer();
    void clockSetTo(double aheadOfTimers);
    void watchZoneFolder(const QString& folder);
    QByteArray zoneSnapshot() const;
    void watchZoneRules(const QString& folder);
    void addZoneRulesFolders();

    int m_clockFd = -1;
    double m_toldClockAhead = 0; // how far the clock read ahead of the timers at the last set told
    QSocketNotifier* m_clockNotifier = nullptr;
    FileWatcher* m_zoneWatcher = nullptr;
    QString m_zoneFolder;
    QByteArray m_zoneSnapshot;
    FileWatcher* m_rulesWatcher = nullptr;
    QTimer* m_rulesSettle = nullptr;
    QString m_rulesFolder;
};

} // namespace platform
