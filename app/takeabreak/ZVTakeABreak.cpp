/*
 * Derives the phase from the whole seconds since m_activationDate rather than by counting ticks,
 * so late or missed ticks do not shift the cycle. A tick queues updateComplication, which asks
 * typeForTimeDiff for the position and then sets the phase before the elapsed time, because
 * progress and warnings depend on the phase. Snooze, Cancel, reset and the away check work by
 * moving m_activationDate, where -1 stands for no start. A shield also depends on the warning
 * before it: openShield does nothing until didDeliverNotification has confirmed that warning.
 */
#include "app/takeabreak/ZVTakeABreak.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTakeABreakModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/timesource/QXTimer.h"
#include "platform/core/Clock.h"
#include "platform/core/QXBinding.h"
#include "platform/core/SystemEvents.h"
#include "platform/ui/idle/IdleTime.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace {
// Held in a function so that it exists on first use, whichever caller comes first. The showMessage
// service looks it up at each call, so a presenter set after the engine was built still takes
// effect.
std::function<void(const QString&, const QString&)>& messagePresenter()
{
    static std::function<void(const QString&, const QString&)> presenter;
    return presenter;
}

QString localized(const char* key)
{
    return QXMessagesObject::QXLocalizeString(QString::fromUtf8(key));
}
} // namespace

ZVTakeABreak::Services ZVTakeABreak::systemServices()
{
    Services services;
    services.deliver
        = [](const platform::UserNotification& n) { platform::UserNotificationCenter::shared().deliver(n); };
    services.removeAllDelivered = [] { platform::UserNotificationCenter::shared().removeAll(); };
    services.secondsSinceLastInput = [] { return platform::IdleTime::secondsSinceLastInput(); };
    services.systemSounds = [] { return RBPrefTakeABreakModel::systemSounds(); };
    services.playSoundNamed = [](const QString& name) { RBPrefTakeABreakModel::playSoundNamed(name); };
    services.showMessage = [](const QString& text, const QString& icon) {
        if (messagePresenter())
            messagePresenter()(text, icon);
    };
    return services;
}

void ZVTakeABreak::setMessagePresenter(std::function<void(const QString&, const QString&)> presenter)
{
    messagePresenter() = std::move(presenter);
}

ZVTakeABreak& ZVTakeABreak::sharedInstance()
{
    // The initialiser runs once, on the first call, and the engine is never deleted, so it stays
    // valid for followers until the process ends.
    static ZVTakeABreak* engine = [] {
        QXPreferencesModel& preferences = QXPreferencesModel::sharedInstance();
        auto* created = new ZVTakeABreak(preferences.takeABreakModel(), preferences.menusModel(),
            &QXTimer::sharedTimer(), systemServices());
        auto& center = platform::UserNotificationCenter::shared();
        // These connections carry the centre's reports to the engine. An engine built directly
        // through the constructor does not get them and must have the two methods called for it.
        QObject::connect(&center, &platform::UserNotificationCenter::delivered, created,
            &ZVTakeABreak::didDeliverNotification);
        QObject::connect(&center, &platform::UserNotificationCenter::activated, created,
            [created](const QString& identifier, const QString& key, const QVariantMap&) {
                created->didActivateNotification(identifier, key);
            });
        return created;
    }();
    return *engine;
}

ZVTakeABreak::ZVTakeABreak(
    RBPrefTakeABreakModel* model, QObject* menusModel, QObject* timer, Services services, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_services(std::move(services))
{
    m_type = Idle;
    // Set before the bindings, since binding the switch runs setIsTakeABreakOn, which uses the
    // clock. It stays null when the timer is some other kind of object.
    m_clock = qobject_cast<QXTimer*>(timer);
    auto bind = [this](const char* name, QObject* object) {
        if (object)
            qxbindToObjectWithKeyPath(this, QString::fromLatin1(name), object, QString::fromLatin1(name));
    };
    bind("takeabreakDate", timer);
    bind("isTakeABreakOn", menusModel);
    bind("workDurationSecond", model);
    bind("shortBreakDurationSecond", model);
    bind("longBreakDurationSecond", model);
    bind("isPomodoroStyleUsed", model);
    bind("shortBreakIteration", model);
    bind("endBreakSound", model);
    bind("endWorkSound", model);
    auto& events = platform::SystemEvents::sharedInstance();
    connect(&events, &platform::SystemEvents::willSleep, this, &ZVTakeABreak::willSleep);
    connect(&events, &platform::SystemEvents::didWake, this, &ZVTakeABreak::didWake);
    // The bindings applied the switch already; a launch shows no switching message.
    if (!menusModel)
        updateModuleStateAsPerTakeABreakState();
    // Cleared last, so the values applied by the bindings above count as part of the launch.
    m_isCreating = false;
}

ZVTakeABreak::~ZVTakeABreak()
{
    // These names must match the ones bound in the constructor; a property added there needs its
    // entry here too.
    for (const char* name : { "takeabreakDate", "isTakeABreakOn", "workDurationSecond",
             "shortBreakDurationSecond", "longBreakDurationSecond", "isPomodoroStyleUsed",
             "shortBreakIteration", "endBreakSound", "endWorkSound" })
        qxunbindToObjectWithKeyPath(this, QString::fromLatin1(name));
}

// Setting the present value again sends no change signal but still shows the message and, when on,
// starts the cycle afresh from now.
void ZVTakeABreak::setIsTakeABreakOn(bool on)
{
    const bool changed = on != m_isTakeABreakOn;
    m_isTakeABreakOn = on;
    if (m_clock)
        m_clock->setShowsSeconds(this, on, QXTimer::SecondsShown::Always);
    if (changed)
        emit isTakeABreakOnChanged();
    if (!m_isCreating && m_services.showMessage) {
        if (on)
            m_services.showMessage(localized("Take a Break Activated"), QStringLiteral("pictoTakeaBreakOn"));
        else
            m_services.showMessage(localized("Take a Break Off"), QStringLiteral("pictoTakeaBreakOff"));
    }
    updateModuleStateAsPerTakeABreakState();
}

void ZVTakeABreak::setTakeabreakDate(double date)
{
    // The date is stored and published but not used for timing: updateComplication reads the clock
    // itself, so a tick delivered late is still judged by the present moment.
    m_takeabreakDate = date;
    emit takeabreakDateChanged();
    // Several ticks queued behind a busy turn of the loop make one evaluation; while the cycle is
    // off there is nothing to evaluate, and an idle second posts nothing.
    if (m_evaluationPending || !m_isTakeABreakOn)
        return;
    m_evaluationPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before evaluating, so a tick that arrives during the evaluation can queue
            // the next one. The switch and the sleep state are tested again because either may
            // have changed since the call was queued.
            m_evaluationPending = false;
            if (m_isTakeABreakOn && !m_isDeviceSleeping)
                updateComplication();
        },
        Qt::QueuedConnection);
}

// A new length or cycle shape starts the cycle again from the present moment.
template <typename T> void ZVTakeABreak::storeCycleValue(T& field, T value)
{
    field = value;
    emit durationsChanged();
    resetTakeABreak();
}

void ZVTakeABreak::setWorkDurationSecond(float seconds)
{
    storeCycleValue(m_work, seconds);
}

void ZVTakeABreak::setShortBreakDurationSecond(float seconds)
{
    storeCycleValue(m_short, seconds);
}

void ZVTakeABreak::setLongBreakDurationSecond(float seconds)
{
    storeCycleValue(m_long, seconds);
}

void ZVTakeABreak::setIsPomodoroStyleUsed(bool on)
{
    storeCycleValue(m_pomodoro, on);
}

// Unlike the lengths, a new count does not restart the cycle; the next evaluation applies it to
// the same start. With a count of 0 the pomodoro cycle is one work period and one long break.
void ZVTakeABreak::setShortBreakIteration(qint64 count)
{
    m_iterations = std::max<qint64>(0, count);
    emit durationsChanged();
}

void ZVTakeABreak::setEndBreakSound(qint64 index)
{
    m_endBreakSound = index;
    emit soundsChanged();
}

void ZVTakeABreak::setEndWorkSound(qint64 index)
{
    m_endWorkSound = index;
    emit soundsChanged();
}

double ZVTakeABreak::currentMaxElapsed() const
{
    switch (m_type) {
    case Work:
        return m_work;
    case ShortBreak:
        return m_short;
    case LongBreak:
        return m_long;
    // Idle has no length. The -1 makes setElapsedTime publish a fraction of 0 instead of dividing
    // by it.
    default:
        return -1;
    }
}

double ZVTakeABreak::totalCycleLength() const
{
    if (!m_pomodoro)
        return double(m_work) + double(m_short);
    // The short breaks lie between work periods and the long break follows one more work period,
    // hence n + 1. The defaults with 4 short breaks give 5 * 1500 + 4 * 300 + 900 = 9600 seconds.
    const double n = double(m_iterations);
    return (n + 1) * double(m_work) + n * double(m_short) + double(m_long);
}

// Maps seconds since the cycle start to a phase and the time within it. With the default lengths
// and pomodoro on, 3400 falls in the second pair and gives 100 seconds of short break, 7300 is 100
// seconds into the last work period, 8800 is 100 seconds into the long break, and 9700 wraps to
// 100 seconds of work.
ZVTakeABreak::Position ZVTakeABreak::typeForTimeDiff(double t) const
{
    const double cycle = totalCycleLength();
    // Taking the floor keeps the remainder from 0 up to the cycle length even for negative times;
    // a cycle of length 0 is pinned to 0 to avoid dividing by it.
    double r = cycle > 0 ? t - std::floor(t / cycle) * cycle : 0;
    const double pair = double(m_work) + double(m_short);
    if (m_pomodoro) {
        const double pairs = double(m_iterations) * pair;
        // This can hold only when pair is above 0, so the division below never meets a zero
        // length.
        if (r < pairs) {
            r = r - std::floor(r / pair) * pair;
        } else {
            const double rest = r - pairs;
            if (rest < double(m_work))
                return { Work, rest };
            return { LongBreak, rest - double(m_work) };
        }
    }
    if (r < double(m_work))
        return { Work, r };
    return { ShortBreak, r - double(m_work) };
}

void ZVTakeABreak::updateComplication()
{
    if (m_type == Idle || m_activationDate == -1)
        return;
    const double now = platform::Clock::current().now().secondsSince1970;
    // The result can also be negative after a snooze taken less than 540 seconds into the cycle:
    // at 290 seconds the start lies 250 seconds ahead, and the cycle then begins again now.
    double t = std::floor(now - m_activationDate);
    if (t < 0) {
        // The system time went back before the cycle start: the cycle starts again now.
        t = 0;
        m_activationDate = now;
    }
    Position position = typeForTimeDiff(t);
    // Both the old and the new phase must be Work, so a return from a break is announced first.
    // With a short break of 300 seconds, being 301 seconds into work with no input for 301 seconds
    // restarts the cycle. If the user stays away, this repeats whenever work again passes that
    // length.
    if (m_model && m_model->isStartModeUsed() && position.type == Work && m_type == Work
        && position.time > double(m_short) && m_services.secondsSinceLastInput
        && m_services.secondsSinceLastInput() > double(m_short)) {
        // The user has been away for longer than a break: that was the break.
        m_activationDate = now;
        position = typeForTimeDiff(0);
    }
    setCurrentTimerType(position.type);
    setElapsedTime(position.time);
}

void ZVTakeABreak::setCurrentTimerType(qint64 type)
{
    // An unchanged phase returns here, so repeated evaluations run a phase's action once per
    // change. Values outside the enum are ignored.
    if (type < Idle || type > LongBreak || type == m_type)
        return;
    const qint64 old = m_type;
    m_type = type;
    emit currentTimerTypeChanged();
    if (type == Idle || old == Idle || old == 0)
        return;
    // Despite its name, this flag records that the current work period's warning has been sent.
    // Clearing it lets the next work period warn again.
    m_shouldWarningBeingPresented = false;
    endTimerActionShieldOrNotif(type, old);
}

// Without a model, the answer is QuotesShield for whatever type is asked.
qint64 ZVTakeABreak::styleForType(qint64 type) const
{
    if (!m_model)
        return QuotesShield;
    if (type == ShortBreak)
        return m_model->shortBreakStyle();
    if (type == LongBreak)
        return m_model->longBreakStyle();
    return -1;
}

void ZVTakeABreak::endTimerActionShieldOrNotif(qint64 newType, qint64 oldType)
{
    // Each phase keeps its own style; the return to work follows the style of the break it ends.
    const qint64 style = styleForType(newType == Work ? oldType : newType);
    if (style == NotificationOnly) {
        // The style may have been changed to notifications while a shield was up, so an open
        // shield is closed here as well.
        if (newType == Work)
            closeShield();
        removeAllDelivered();
        deliver(notificationForType(newType));
        return;
    }
    switch (newType) {
    case Work:
        // This looks at whether a break is shown rather than at the style, so a shield closes even
        // if the user picked another style meanwhile. The sound is left out when no shield was
        // open.
        if (m_isBreakShown) {
            playEndBreakSound();
            closeShield();
        }
        break;
    case ShortBreak:
    case LongBreak:
        if (style == QuotesShield || style == WorldMapShield)
            openShield(style);
        break;
    default:
        break;
    }
}

void ZVTakeABreak::openShield(qint64 style)
{
    // The warning flag is lowered when a warning is sent and raised when the centre reports it
    // delivered. A break whose warning was not reported therefore opens no shield.
    if (m_isDeviceSleeping || !m_isWarningBeingPresented)
        return;
    if (!m_warningIdentifier.isEmpty())
        removeAllDelivered();
    if (m_isBreakShown)
        return;
    playEndWorkSound();
    // Set before the signal, so a listener that asks isBreakShown gets the new state; closeShield
    // keeps the same order.
    m_isBreakShown = true;
    emit breakStarted(style);
}

void ZVTakeABreak::closeShield()
{
    // Keeps the signals paired: breakEnded is sent once for a breakStarted, though several paths
    // may ask to close.
    if (!m_isBreakShown)
        return;
    m_isBreakShown = false;
    emit breakEnded();
}

void ZVTakeABreak::setElapsedTime(double seconds)
{
    m_elapsedTime = seconds;
    emit elapsedTimeChanged();
    // The check reads m_elapsedTime, so the new value must be stored before it runs.
    checkIfNeedPresentWarning();
    const double length = currentMaxElapsed();
    setElapsedTimePercentage(length > -1 && length > 0 ? seconds / length : 0);
    setRemainingTime(length - seconds);
}

void ZVTakeABreak::setElapsedTimePercentage(double value)
{
    if (value == m_percentage)
        return;
    m_percentage = value;
    emit elapsedTimePercentageChanged();
}

void ZVTakeABreak::setRemainingTime(double seconds)
{
    if (seconds == m_remaining)
        return;
    m_remaining = seconds;
    emit remainingTimeChanged();
}

void ZVTakeABreak::checkIfNeedPresentWarning()
{
    if (m_type != Work)
        return;
    const double now = platform::Clock::current().now().secondsSince1970;
    // This is the cycle time at which the present work period ends, used to learn which break
    // follows. With pomodoro and the default lengths, 7300 seconds into the cycle and 100 into
    // work gives 7300 + 1400 = 8700, where the long break begins.
    const double next = std::floor(now - m_activationDate) + (double(m_work) - m_elapsedTime);
    const qint64 nextType = typeForTimeDiff(next).type;
    // A break that is itself announced by a notification gets no warning beforehand.
    if ((nextType == LongBreak || nextType == ShortBreak) && styleForType(nextType) == NotificationOnly)
        return;
    // The comparison is strict: with 1500 seconds of work the warning comes at 1481 elapsed, with
    // 19 left, which fits its text of less than 20 seconds.
    if (double(m_work) - warningLeadTime < m_elapsedTime && !m_shouldWarningBeingPresented) {
        presentWarningBeforeScreenSaver();
        m_shouldWarningBeingPresented = true;
    }
}

void ZVTakeABreak::presentWarningBeforeScreenSaver()
{
    const platform::UserNotification warning = notificationForWarning();
    // The flag is lowered and the new identifier stored before delivering, so a report that
    // arrives during the deliver call is matched and not overwritten. The warning from an earlier
    // period no longer counts.
    m_isWarningBeingPresented = false;
    removeAllDelivered();
    deliver(warning);
}

platform::UserNotification ZVTakeABreak::notificationForWarning()
{
    platform::UserNotification n;
    n.title = notificationTitle();
    // The translated text keeps a printf-style placeholder, which is replaced as plain text; a
    // translation must contain it for the number to appear.
    n.subtitle = localized("Next break in less than %.0fsec.")
                     .replace(QLatin1String("%.0f"), QString::number(warningTime(), 'f', 0));
    n.actions = { { QString::fromLatin1(snoozeActionKey), localized("Snooze") } };
    n.identifier = generateRandomInternalRef();
    m_warningIdentifier = n.identifier;
    return n;
}

platform::UserNotification ZVTakeABreak::notificationForType(qint64 type)
{
    platform::UserNotification n;
    n.title = notificationTitle();
    n.identifier = generateRandomInternalRef();
    QString sound;
    switch (type) {
    case Work:
        n.subtitle = localized("Time to work");
        sound = soundForSoundTag(m_endBreakSound);
        break;
    case ShortBreak:
        n.subtitle = m_pomodoro ? localized("Time to take a short Break") : localized("Time to take a Break");
        sound = soundForSoundTag(m_endWorkSound);
        break;
    case LongBreak:
        n.subtitle = localized("Time to take a long Break");
        sound = soundForSoundTag(m_endWorkSound);
        break;
    default:
        break;
    }
    // Tag 0, or a tag beyond the list of sounds, leaves the name empty and this false.
    n.playsSound = !sound.isEmpty();
    return n;
}

// Tags count from 1, and lower values mean no sound. With five sounds, tag 3 gives the entry at
// position 2 and tag 6 gives an empty name, so a shorter list than when the choice was made does
// no harm.
QString ZVTakeABreak::soundForSoundTag(qint64 index) const
{
    if (index < 1 || !m_services.systemSounds)
        return QString();
    const QStringList sounds = m_services.systemSounds();
    return index <= sounds.size() ? sounds.at(index - 1) : QString();
}

void ZVTakeABreak::playSoundTag(qint64 index)
{
    const QString name = soundForSoundTag(index);
    if (!name.isEmpty() && m_services.playSoundNamed)
        m_services.playSoundNamed(name);
}

void ZVTakeABreak::playEndWorkSound()
{
    playSoundTag(m_endWorkSound);
}

void ZVTakeABreak::playEndBreakSound()
{
    playSoundTag(m_endBreakSound);
}

void ZVTakeABreak::deliver(const platform::UserNotification& notification)
{
    m_ownIdentifiers.insert(notification.identifier);
    if (m_services.deliver)
        m_services.deliver(notification);
}

// Forgetting the identifiers makes later clicks on older notifications ignored. The current
// warning's identifier is kept apart in m_warningIdentifier and survives this.
void ZVTakeABreak::removeAllDelivered()
{
    m_ownIdentifiers.clear();
    if (m_services.removeAllDelivered)
        m_services.removeAllDelivered();
}

void ZVTakeABreak::didDeliverNotification(const QString& identifier)
{
    // Just the latest warning counts; reports about phase notifications or earlier warnings leave
    // the flag alone.
    if (!identifier.isEmpty() && identifier == m_warningIdentifier)
        m_isWarningBeingPresented = true;
}

void ZVTakeABreak::didActivateNotification(const QString& identifier, const QString& actionKey)
{
    // Notifications from elsewhere in the program also arrive here, so unknown identifiers are
    // dropped. The warning is tested separately because removeAllDelivered empties the set.
    if (!m_ownIdentifiers.contains(identifier) && identifier != m_warningIdentifier)
        return;
    if (actionKey == QLatin1String(snoozeActionKey))
        snoozeTime();
    m_warningIdentifier.clear();
}

void ZVTakeABreak::snoozeTime()
{
    if (m_activationDate == -1)
        return;
    // A later start makes the cycle younger: snoozing 1490 seconds into the first work period puts
    // it back at 950, so the break comes 540 seconds later. Clearing the flag lets the warning
    // appear again before that break.
    m_activationDate += snoozeLength;
    m_shouldWarningBeingPresented = false;
    updateComplication();
}

void ZVTakeABreak::resetTakeABreak()
{
    removeAllDelivered();
    // Going from a break to Work here runs the phase's action, so changing a length during a shown
    // break closes its shield. From idle nothing is announced.
    setCurrentTimerType(m_isTakeABreakOn ? Work : Idle);
    m_elapsedTime = 0;
    // False until the cycle is first switched on and true from then on. Values bound before that
    // leave the start at -1; later, the idle phase is what keeps a switched-off cycle from being
    // evaluated.
    if (m_isAuthorizedDisplayNotification)
        startCycle();
    else
        stopCycle();
}

void ZVTakeABreak::terminateBreakFromUserAction()
{
    if (m_activationDate == -1)
        return;
    // Moves the start back by the time left in the phase. In the first short break of 300 seconds
    // with 120 elapsed, it moves back 180, so cycle time 1620 becomes 1800 and the evaluation
    // below finds work at 0.
    m_activationDate = m_activationDate - currentMaxElapsed() + m_elapsedTime;
    updateComplication();
}

void ZVTakeABreak::startCycle()
{
    m_activationDate = platform::Clock::current().now().secondsSince1970;
}

void ZVTakeABreak::stopCycle()
{
    // With -1, updateComplication, snoozeTime and terminateBreakFromUserAction return without
    // acting.
    m_activationDate = -1;
    removeAllDelivered();
}

void ZVTakeABreak::updateModuleStateAsPerTakeABreakState()
{
    if (!m_isTakeABreakOn) {
        stopCycle();
        setCurrentTimerType(Idle);
        // Going to Idle runs no phase action, so an open shield has to be closed explicitly, here
        // and in willSleep.
        closeShield();
    } else {
        m_isAuthorizedDisplayNotification = true;
        startCycle();
    }
    resetTakeABreak();
}

void ZVTakeABreak::willSleep()
{
    setCurrentTimerType(Idle);
    stopCycle();
    closeShield();
    m_isDeviceSleeping = true;
}

// The time before sleep is not carried over: if the switch is on, a new cycle starts at its first
// work period.
void ZVTakeABreak::didWake()
{
    m_isDeviceSleeping = false;
    updateModuleStateAsPerTakeABreakState();
}

QString ZVTakeABreak::generateRandomInternalRef()
{
    // The alphabet holds 62 characters and the modulus below must equal that count; a larger one
    // would reach the string's terminating zero or run past it.
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXZY0123456789";
    QString out;
    out.reserve(20);
    for (int i = 0; i < 20; ++i)
        out.append(QLatin1Char(alphabet[QRandomGenerator::system()->generate() % 62]));
    return out;
}
