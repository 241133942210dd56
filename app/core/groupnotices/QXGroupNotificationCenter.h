#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <map>
#include <memory>
#include <optional>

class QXFileCoord;
namespace platform {
class FileWatcher;
}

// Carries a named notice between the processes of the application group through their shared
// container: posting writes a small property-list file named after the notice into
// Library/Notifications; an observing process watches that folder and, when a notice file it
// observes changes, calls the observers registered for that name on the main thread. The file's
// content is never read: its change is the notice.
class QXGroupNotificationCenter : public QObject {
    Q_OBJECT
public:
    static constexpr const char* randomKeyKey = "randomKey";
    static constexpr const char* userInfoKey = "userInfo";
    static constexpr const char* randomAlphabet
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXZY0123456789";
    static constexpr int randomKeyLength = 20;

    // The centre of the process, over the group container; created on first use.
    static QXGroupNotificationCenter& defaultCenter();
    // A centre over another notices folder (tests). Creates the folder when missing.
    explicit QXGroupNotificationCenter(const QString& notificationsFolder, QObject* parent = nullptr);
    ~QXGroupNotificationCenter() override;

    // 20 characters drawn uniformly from the 62-character alphabet.
    static QString generateRandomInternalRef();
    // <group container>/Library/Notifications
    static QString defaultNotificationsFolder();

    QString notificationsFolderURL() const { return m_folder; }
    QString urlForNotificationName(const QString& name) const;
    bool isNotificationFolderExist() const;
    void initFilesAndFolder();
    bool isValid() const { return m_isValid; }

    void postNotificationName(const QString& name) { postNotificationNameUserInfo(name, std::nullopt); }
    // Writes the notice file; nothing for an empty name or without the folder. Failures are ignored.
    void postNotificationNameUserInfo(const QString& name, const std::optional<QVariantMap>& userInfo);
    void addDefaultNotificationFileIfNotExisting(const QString& name);

    // Registers `observer` to have its slot or invokable `selector` (a name, no arguments) called
    // for each change of the notice. The same observer and selector twice count once.
    void addObserverSelectorName(QObject* observer, const QString& selector, const QString& name);
    // Ends the observation of the name for everyone and deletes its notice file.
    void removeObserverName(QObject* observer, const QString& name);
    // Drops every registration of `observer`; names left without one stop being watched.
    void removeObserver(QObject* observer);

    // Called by a presenter: delivers the notice on the main queue.
    void fileDidChangeForNotificationName(const QString& name);

    // Sleep and wake: presenters go (with their files) and come back; registrations stay.
    void pauseNotificationCenter();
    void wakeNotificationCenter();

    // Introspection for tests.
    int presenterCount() const { return static_cast<int>(m_fileCoordsNames.size()); }
    int registrationCount(const QString& name) const
    {
        return static_cast<int>(m_notificationNames.value(name).size());
    }

private:
    struct Registration {
        QPointer<QObject> observer;
        QString selector;
    };

    void folderDidChange();
    void makePresenter(const QString& name);
    void removePresenter(const QString& name);
    void updateFolderWatch();

    QString m_folder;
    bool m_isValid = false;
    QMap<QString, QList<Registration>> m_notificationNames;
    std::map<QString, std::unique_ptr<QXFileCoord>> m_fileCoordsNames;
    platform::FileWatcher* m_watcher = nullptr;
};
