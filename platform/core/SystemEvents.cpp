#include "platform/core/SystemEvents.h"

#include "platform/core/FileWatcher.h"
#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {

namespace {

const QString kZoneFolder = QStringLiteral("/etc");
const QString kLocaltime = QStringLiteral("localtime");
const QString kTimezone = QStringLiteral("timezone");
// An update replaces many files one after the other: one reload once they have settled.
constexpr int kRulesSettleMs = 250;
// A clock set forward by less than this, in all since the set last told, is left untold: the
// ticks, counted on the monotonic clock, still fall within their whole second, at most this late.
// Some virtual machines correct their clock in steps of half a millisecond, ten times a second;
// told each time, the program would rebuild all its dates and formats ten times a second.
constexpr double kUntoldClockStepSeconds = 0.05;

std::atomic<void (*)()> resetSystemZoneHandler { nullptr };
std::atomic<void (*)()> reloadZoneRulesHandler { nullptr };

QString zoneRulesFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("TZDIR");
    return fromEnvironment.isEmpty() ? QStringLiteral("/usr/share/zoneinfo") : fromEnvironment;
}

void resetTimeZone()
{
    ::tzset(); // what the C library (and Qt's local time through it) uses
    if (auto reset = resetSystemZoneHandler.load())
        reset();
    else
        icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
}

void resetLocale()
{
    QString name = QLocale().name();
    if (name == QLatin1String("C"))
        name = QStringLiteral("en_US_POSIX");
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale::createCanonical(name.toLatin1().constData()), status);
    if (U_FAILURE(status))
        Log::warning(
            QStringLiteral("Could not use the locale %1: %2").arg(name, QLatin1String(u_errorName(status))));
}

// How far the system clock reads ahead of the monotonic clock the timers count on. Setting the
// clock and sleeping change it; slewing moves both clocks alike.
double clockAheadOfTimers()
{
    timespec monotonic {};
    timespec wall {};
    ::clock_gettime(CLOCK_MONOTONIC, &monotonic);
    ::clock_gettime(CLOCK_REALTIME, &wall);
    return double(wall.tv_sec - monotonic.tv_sec) + double(wall.tv_nsec - monotonic.tv_nsec) * 1e-9;
}

} // namespace

SystemEvents& SystemEvents::sharedInstance()
{
    // Owned by the application, so its notifiers and watchers go away while the event loop exists.
    static QPointer<SystemEvents> instance;
    if (!instance)
        instance = new SystemEvents(QCoreApplication::instance());
    return *instance;
}

SystemEvents::SystemEvents(QObject* parent)
    : QObject(parent)
{
    watchSleep();
    watchClock();
    watchZoneFolder(kZoneFolder);
    watchZoneRules(zoneRulesFolder());
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

SystemEvents::~SystemEvents()
{
    if (m_clockFd >= 0)
        ::close(m_clockFd);
}

void SystemEvents::simulate(Event event)
{
    switch (event) {
    case Event::WillSleep:
        emit willSleep();
        break;
    case Event::DidWake:
        emit didWake();
        break;
    case Event::ClockChange:
        resetTimeZone();
        emit clockDidChange();
        break;
    case Event::TimeZoneChange:
        resetTimeZone();
        emit timeZoneDidChange();
        break;
    case Event::LocaleChange:
        resetLocale();
        emit localeDidChange();
        break;
    }
}

void SystemEvents::watchSleep()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(prepareForSleep(bool)));
}

void SystemEvents::prepareForSleep(bool starting)
{
    simulate(starting ? Event::WillSleep : Event::DidWake);
}

void SystemEvents::watchClock()
{
    m_clockFd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_clockFd < 0)
        return;
    armClockTimer();
    m_toldClockAhead = clockAheadOfTimers();
    m_clockNotifier = new QSocketNotifier(m_clockFd, QSocketNotifier::Read, this);
    connect(m_clockNotifier, &QSocketNotifier::activated, this, &SystemEvents::clockWasSet);
}

// A timer that never expires but is cancelled whenever the realtime clock is set.
void SystemEvents::armClockTimer()
{
    itimerspec spec {};
    spec.it_value.tv_sec = std::numeric_limits<time_t>::max();
    if (::timerfd_settime(m_clockFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) != 0) {
        spec.it_value.tv_sec = INT_MAX;
        ::timerfd_settime(m_clockFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
    }
}

void SystemEvents::clockWasSet()
{
    quint64 expirations = 0;
    const ssize_t n = ::read(m_clockFd, &expirations, sizeof expirations);
    const bool cancelled = n < 0 && errno == ECANCELED;
    armClockTimer(); // a cancelled timer stays cancelled until armed again
    if (cancelled)
        clockSetTo(clockAheadOfTimers());
}

void SystemEvents::clockSetForTesting(double aheadOfTimers)
{
    clockSetTo(aheadOfTimers);
}

void SystemEvents::clockSetTo(double aheadOfTimers)
{
    const double moved = aheadOfTimers - m_toldClockAhead;
    if (moved >= 0 && moved < kUntoldClockStepSeconds)
        return;
    m_toldClockAhead = aheadOfTimers;
    simulate(Event::ClockChange);
}

void SystemEvents::setZoneFolderForTesting(const QString& folder)
{
    watchZoneFolder(folder);
}

void SystemEvents::watchZoneFolder(const QString& folder)
{
    delete m_zoneWatcher;
    m_zoneFolder = folder;
    m_zoneWatcher = new FileWatcher(this);
    connect(m_zoneWatcher, &FileWatcher::directoryChanged, this, &SystemEvents::zoneFolderChanged);
    connect(m_zoneWatcher, &FileWatcher::fileChanged, this, &SystemEvents::zoneFolderChanged);
    if (QFileInfo(folder).isDir())
        m_zoneWatcher->addPath(folder);
    for (const QString& name : { kLocaltime, kTimezone }) {
        const QString path = folder + QLatin1Char('/') + name;
        if (QFileInfo::exists(path))
            m_zoneWatcher->addPath(path);
    }
    m_zoneSnapshot = zoneSnapshot();
}

// What the zone files say: where localtime points (or what it holds) and the zone name in
// timezone. Many other files in /etc change too; only a change of this means a new zone.
QByteArray SystemEvents::zoneSnapshot() const
{
    QByteArray snapshot;
    for (const QString& name : { kLocaltime, kTimezone }) {
        const QString path = m_zoneFolder + QLatin1Char('/') + name;
        const QFileInfo info(path);
        snapshot += info.symLinkTarget().toUtf8() + '\0';
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            snapshot += QCryptographicHash::hash(file.read(1 << 20), QCryptographicHash::Sha256);
        snapshot += '\0';
    }
    return snapshot;
}

void SystemEvents::zoneFolderChanged()
{
    // A replaced file drops out of the watcher; watch its successor.
    for (const QString& name : { kLocaltime, kTimezone }) {
        const QString path = m_zoneFolder + QLatin1Char('/') + name;
        if (QFileInfo::exists(path) && !m_zoneWatcher->files().contains(path))
            m_zoneWatcher->addPath(path);
    }
    const QByteArray snapshot = zoneSnapshot();
    if (snapshot == m_zoneSnapshot)
        return;
    m_zoneSnapshot = snapshot;
    simulate(Event::TimeZoneChange);
}

void SystemEvents::setTimeZoneHandlers(void (*resetSystemZone)(), void (*reloadZoneRules)())
{
    resetSystemZoneHandler.store(resetSystemZone);
    reloadZoneRulesHandler.store(reloadZoneRules);
}

void SystemEvents::setZoneRulesFolderForTesting(const QString& folder)
{
    watchZoneRules(folder);
}

void SystemEvents::watchZoneRules(const QString& folder)
{
    delete m_rulesWatcher;
    m_rulesFolder = folder;
    m_rulesWatcher = new FileWatcher(this);
    if (!m_rulesSettle) {
        m_rulesSettle = new QTimer(this);
        m_rulesSettle->setSingleShot(true);
        m_rulesSettle->setInterval(kRulesSettleMs);
        connect(m_rulesSettle, &QTimer::timeout, this, &SystemEvents::zoneRulesChanged);
    }
    const auto settle = [this] { m_rulesSettle->start(); };
    connect(m_rulesWatcher, &FileWatcher::directoryChanged, this, settle);
    connect(m_rulesWatcher, &FileWatcher::fileChanged, this, settle);
    addZoneRulesFolders();
}

// Package managers write each file under a temporary name and rename it over the old one, which
// every folder watch sees. The zones live in sub-folders (Europe/, America/Argentina/).
void SystemEvents::addZoneRulesFolders()
{
    if (!QFileInfo(m_rulesFolder).isDir())
        return;
    QStringList folders { m_rulesFolder };
    QDirIterator it(m_rulesFolder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders.append(it.next());
    const QStringList watched = m_rulesWatcher->directories();
    for (const QString& folder : folders) {
        if (!watched.contains(folder))
            m_rulesWatcher->addPath(folder);
    }
}

void SystemEvents::zoneRulesChanged()
{
    addZoneRulesFolders(); // a new sub-folder may have come
    if (auto reload = reloadZoneRulesHandler.load())
        reload();
    simulate(Event::TimeZoneChange);
}

bool SystemEvents::eventFilter(QObject* watched, QEvent* event)
{
    // The application's filter sees every object's events; the change is announced once, to the
    // application itself.
    if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance())
        simulate(Event::LocaleChange);
    return QObject::eventFilter(watched, event);
}

} // namespace platform
