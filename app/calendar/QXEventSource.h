#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

// Where QXEventKit reads the user's calendars: the consent, the calendar list and the events of
// a window. The program's source is the calendar store and the event service
// (QXCalendarStoreSource); tests install a QXFakeEventSource. Main thread.
class QXEventSource : public QObject {
    Q_OBJECT

public:
    struct Calendar {
        QString identifier;
        QString title;
        QColor color;
        bool isModifiable = false;
        int type = 0;
        QString sourceIdentifier; // unique per account or folder
        QString sourceTitle; // for display; two sources may share it
    };
    // Nothing when the events could not be read (service missing, gone or too slow).
    using Reply = std::function<void(const std::optional<QVariantList>& events)>;

    using QObject::QObject;
    ~QXEventSource() override = default;

    // 0 not determined, 1 full access, 2 denied, 3 restricted.
    virtual int authorizationStatus() const = 0;
    // Asks the user once; the completion runs on the main thread with the answer.
    virtual void requestAccess(std::function<void(bool granted)> completion) = 0;
    // Forgets the user's answer, so that the next request asks again.
    virtual void forgetAccessDecision() = 0;
    virtual QList<Calendar> calendars() = 0;
    // Answers exactly once, later, on the main thread, with EventRecord dictionaries.
    virtual void eventsFromDateToDateForCalendars(
        double from, double to, const QStringList& calendars, Reply reply)
        = 0;

signals:
    // The calendars or their events changed on disk.
    void storeChanged();
};
