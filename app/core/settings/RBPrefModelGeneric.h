#pragma once

#include "app/core/support/ZVKey.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <type_traits>

namespace platform {
struct Notification;
}

// Base of every settings model: its properties mirror keys of the settings store, it reads and
// writes through the store, suppresses writes while it loads its own values, and reloads when
// settings were merged into the store by someone else.
//
// Creation: a C++ constructor cannot reach the subclass's overrides, so a model is built in two
// steps. Construct it, then call initModel() once (or use create<T>(), which does both): that
// runs reloadPreferences() on the fully built object and starts observing external updates.
class RBPrefModelGeneric : public QObject {
    Q_OBJECT
public:
    explicit RBPrefModelGeneric(QObject* parent = nullptr);
    ~RBPrefModelGeneric() override;

    // Builds a model of type T and loads it from the store.
    template <class T> static T* create(QObject* parent = nullptr)
    {
        auto* model = new T(parent);
        model->initModel();
        return model;
    }

    // Second step of creation: reloadPreferences(), then observe
    // "ZVPreferencesClockDidUpdateExternally". Later calls do nothing.
    void initModel();

    // beforeLoadPreferences(), then loadPreferences().
    void reloadPreferences();
    // Sets initial values and enable states before the first load.
    virtual void beforeLoadPreferences() { }
    // Reads every key of the model into its properties.
    virtual void loadPreferences() { }

    // Queues, on the main thread, a loadPreferences() flagged as an external update.
    void preferencesDidUpdateExternally(const platform::Notification& notification);

    bool isLoadingPreferences() const { return m_isLoadingPreferences; }
    void setIsLoadingPreferences(bool loading) { m_isLoadingPreferences = loading; }
    bool isExternalUpdateOnGoing() const { return m_isExternalUpdateOnGoing; }
    void setIsExternalUpdateOnGoing(bool ongoing) { m_isExternalUpdateOnGoing = ongoing; }
    // True while loading outside an external update: the first load, whose notices stay unposted.
    bool isSilentLoad() const { return m_isLoadingPreferences && !m_isExternalUpdateOnGoing; }

    // Reads forwarded to the store.
    qint64 integerForKey(const QString& key) const;
    QString stringForKey(const QString& key) const; // null when absent
    QVariantList arrayForKey(const QString& key) const;
    QVariantMap dicoForKey(const QString& key) const;
    bool isKeyPresentLocally(const QString& key) const;

    // Conditional writes forwarded to the store; nothing while the model loads.
    void updateIntegerForkey(qint64 value, const QString& key);
    void updateStringForkey(const QString& value, const QString& key); // null removes
    void updateArrayForkey(const std::optional<QVariantList>& value, const QString& key); // nullopt removes
    void updateDicoForkey(const std::optional<QVariantMap>& value, const QString& key); // nullopt removes

protected:
    enum class Announce { Always, WhenChanged };
    // The one way a setter keeps a value: sets the member, announces it with `changed` (every
    // time, or only when it changed), then writes it under `storeKey` unless that is null or the
    // model is loading. Booleans are stored as 1 and 0. Answers whether the value changed.
    template <class Model, class T, class V>
    bool store(T& member, const V& value, void (Model::*changed)(), const char* storeKey,
        Announce announce = Announce::Always)
    {
        const T next = static_cast<T>(value);
        const bool differs = !(member == next);
        member = next;
        if (differs || announce == Announce::Always)
            emit(static_cast<Model*>(this)->*changed)();
        if (storeKey)
            writeStored(member, zv::key(storeKey));
        return differs;
    }

    // Runs `load` with isLoadingPreferences set, restoring the previous state afterwards.
    template <class F> void whileLoading(F&& load)
    {
        const bool previous = m_isLoadingPreferences;
        m_isLoadingPreferences = true;
        load();
        m_isLoadingPreferences = previous;
    }

private:
    template <class T> void writeStored(const T& value, const QString& storeKey)
    {
        if constexpr (std::is_same_v<T, QString>)
            updateStringForkey(value, storeKey);
        else if constexpr (std::is_same_v<T, bool>)
            updateIntegerForkey(value ? 1 : 0, storeKey);
        else
            updateIntegerForkey(static_cast<qint64>(value), storeKey);
    }

    bool m_isLoadingPreferences = false;
    bool m_isExternalUpdateOnGoing = false;
    bool m_initialised = false;
};
