#pragma once

#include <QObject>
#include <functional>

// The application's access to the user's calendar store, as the settings and the views see it.
// The calendar subsystem provides the real one; until it is installed, a stand-in that always
// has full access answers. Main thread only.
//
// `isAuthorizedCalendars` is the store's authorisation for events: 0 not determined, 1 full
// access, 2 denied, 3 restricted.
class QXEventAccess : public QObject {
    Q_OBJECT
    Q_PROPERTY(int isAuthorizedCalendars READ isAuthorizedCalendars NOTIFY isAuthorizedCalendarsChanged)
public:
    enum CalendarAuthorization { notDetermined = 0, fullAccess = 1, denied = 2, restricted = 3 };

    explicit QXEventAccess(QObject* parent = nullptr);
    ~QXEventAccess() override;

    // The access in use: the stand-in unless another was installed.
    static QXEventAccess* sharedInstance();
    // Installs the access that sharedInstance() answers (not owned); null restores the stand-in.
    // Those who follow the access in use hear of it through sharedInstanceNotifier().
    static void setSharedInstance(QXEventAccess* access);
    static class QXEventAccessNotifier& sharedInstanceNotifier();

    int isAuthorizedCalendars() const { return m_isAuthorizedCalendars; }
    bool isAccessTurnedOff() const { return m_isAccessTurnedOff; }

    // Clears the access-off flag, reads the store's authorisation and publishes it; observers
    // are told even when the value did not change.
    void checkIfStoreAuthorized();
    // Sets the access-off flag and the authorisation to 0 without telling observers, and lets
    // the subclass forget what it fetched.
    void turnOffAccess();

    // The store's current authorisation, mapped as `isAuthorizedCalendars` describes.
    virtual int authorizationStatus() const = 0;
    // Asks the user for access; the completion runs with the answer on the main thread.
    virtual void requestAccess(std::function<void(bool granted)> completion) = 0;

signals:
    void isAuthorizedCalendarsChanged();

protected:
    // Forget the calendars to query, the last reload and the events by day.
    virtual void forgetFetchedEvents() { }
    // Publishes a new authorisation (an answer to a request, say); observers are told, and the
    // subclass hears of it first when the value changed.
    void setIsAuthorizedCalendars(int value);
    // The authorisation changed from `previous` to isAuthorizedCalendars().
    virtual void authorizationDidChange(int previous) { Q_UNUSED(previous) }

private:
    int m_isAuthorizedCalendars = notDetermined;
    bool m_isAccessTurnedOff = false;
};

// Announces a change of the access in use: one installed, or put back to the stand-in.
class QXEventAccessNotifier : public QObject {
    Q_OBJECT
signals:
    void sharedInstanceChanged();

private:
    friend class QXEventAccess;
    QXEventAccessNotifier() = default;
};
