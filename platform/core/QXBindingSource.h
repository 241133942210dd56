#pragma once

#include <QObject>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class QXBindingObserver;

// The watch of one property of one object that every binding through it shares: one connection to
// the property's notify signal, and on each change one read of the new value for all the bindings
// that end there, which are told in the order they started watching. A clock tick changes one
// timer property that hundreds of bound views follow, and a connection and a read of its own for
// each of them had been most of what the tick cost. Made and owned by the bindings.
class QXBindingSource final : public QObject {
    Q_OBJECT
public:
    // The observer watches the property from now on; null when the property has no notify signal.
    static QXBindingSource* attach(QObject* object, int propertyIndex, QXBindingObserver* observer);
    // The observer stops watching; the source goes with its last observer.
    void detach(QXBindingObserver* observer);

    // Which of the receivers bound to the property (at the end of their key paths) are told of its
    // next changes: a clock that announces its time every second tells the views that show
    // seconds, and the others only when the minute changes. `all` answers whether the change at
    // hand reaches every receiver; when it does not, `admits` says which ones it reaches. The
    // bindings it admits are kept from one change to the next, so that a change told to a few of
    // many bindings goes through those few only: the filter's owner calls receiversChanged once
    // `admits` could answer otherwise. Without `admits` every change reaches all, as by default.
    struct ReceiverFilter {
        std::function<bool()> all;
        std::function<bool(const QObject* receiver)> admits;
    };
    static void setReceiverFilter(QObject* object, const char* property, ReceiverFilter filter);
    static void receiversChanged(QObject* object, const char* property);

    QObject* object() const { return m_object; }
    int propertyIndex() const { return m_propertyIndex; }
    // The value of the change being told, read by the first binding that needs it.
    std::optional<QVariant>& changedValue() { return m_change->value; }

    ~QXBindingSource() override;

private slots:
    void changed();

private:
    QXBindingSource(QObject* object, int propertyIndex);
    void forget();

    QObject* m_object;
    int m_propertyIndex;
    std::vector<QXBindingObserver*> m_observers; // null where one left during a change
    int m_live = 0; // observers still watching
    QMetaObject::Connection m_connection;
    // Each change told has its own value: one told while another is (a binding's receiver changed
    // the property) leaves the outer one's value in place until the binding using it is done, and
    // the outer one then reads again for the bindings after it.
    struct Change {
        std::optional<QVariant> value;
        bool stale = false;
    };
    Change* m_change = nullptr;
    int m_dispatching = 0;
    bool m_hasGaps = false;
    ReceiverFilter m_filter;
    // The observers a narrowed change reaches, in the order of `m_observers` (null where one left
    // during a change); known until an observer arrives or the filter's answers change.
    std::vector<QXBindingObserver*> m_admitted;
    bool m_admittedKnown = false;
    void admit();
};
