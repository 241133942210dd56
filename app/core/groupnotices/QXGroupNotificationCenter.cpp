/*
 * Turns file changes in one folder into calls on registered observers. Posting writes a property
 * list named after the notice; in an observing process the folder watcher leads to
 * folderDidChange(), each presenter checks its own file, and a changed one comes back through
 * fileDidChangeForNotificationName() to the observers. Registrations and presenters are kept in
 * two maps under the same names: registrations survive a pause, while presenters are dropped and
 * later rebuilt from them. The folder must exist when the centre is set up, otherwise posting and
 * registering do nothing.
 */
#include "app/core/groupnotices/QXGroupNotificationCenter.h"

#include "app/core/groupnotices/QXFileCoord.h"

#include "platform/core/Dispatch.h"
#include "platform/core/FileWatcher.h"
#include "platform/core/PropertyList.h"
#include "platform/core/StandardPaths.h"
#include "platform/core/SystemEvents.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

QXGroupNotificationCenter& QXGroupNotificationCenter::defaultCenter()
{
    static QXGroupNotificationCenter* center = [] {
        auto* created
            = new QXGroupNotificationCenter(defaultNotificationsFolder()); // lives until the process ends
        // Only the shared centre is connected to sleep and wake here; a centre built directly over
        // another folder pauses only when its owner calls for it.
        auto& events = platform::SystemEvents::sharedInstance();
        connect(&events, &platform::SystemEvents::willSleep, created,
            &QXGroupNotificationCenter::pauseNotificationCenter);
        connect(&events, &platform::SystemEvents::didWake, created,
            &QXGroupNotificationCenter::wakeNotificationCenter);
        return created;
    }();
    return *center;
}

QString QXGroupNotificationCenter::defaultNotificationsFolder()
{
    return platform::StandardPaths::groupContainer() + QStringLiteral("/Library/Notifications");
}

QXGroupNotificationCenter::QXGroupNotificationCenter(const QString& notificationsFolder, QObject* parent)
    : QObject(parent)
    , m_folder(notificationsFolder)
    , m_watcher(new platform::FileWatcher(this))
{
    connect(m_watcher, &platform::FileWatcher::directoryChanged, this,
        &QXGroupNotificationCenter::folderDidChange);
    initFilesAndFolder();
}

QXGroupNotificationCenter::~QXGroupNotificationCenter() = default;

QString QXGroupNotificationCenter::generateRandomInternalRef()
{
    static const QString alphabet = QString::fromLatin1(randomAlphabet);
    QString text;
    text.reserve(randomKeyLength);
    // The upper bound is exclusive, so the index runs from 0 to 61 and stays inside the
    // 62-character alphabet.
    for (int i = 0; i < randomKeyLength; ++i)
        text += alphabet.at(int(QRandomGenerator::global()->bounded(quint32(alphabet.size()))));
    return text;
}

QString QXGroupNotificationCenter::urlForNotificationName(const QString& name) const
{
    return m_folder + QLatin1Char('/') + name;
}

bool QXGroupNotificationCenter::isNotificationFolderExist() const
{
    return !m_folder.isEmpty() && QFileInfo(m_folder).isDir();
}

void QXGroupNotificationCenter::initFilesAndFolder()
{
    if (!m_folder.isEmpty() && !isNotificationFolderExist())
        QDir().mkpath(m_folder);
    // The flag is a snapshot taken after the attempt to create the folder. Posting and registering
    // test this flag rather than the disk, so call this method again to refresh it.
    m_isValid = isNotificationFolderExist();
}

namespace {

// A notice name becomes a file name: it must not reach outside the folder.
bool isUsableName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..") && !name.contains(QChar(0));
}

} // namespace

void QXGroupNotificationCenter::postNotificationNameUserInfo(
    const QString& name, const std::optional<QVariantMap>& userInfo)
{
    if (!isUsableName(name) || !m_isValid)
        return;
    // The random value makes the content of each post differ even without user info. Presenters
    // compare inode and modification time, so delivery does not depend on it.
    QVariantMap content { { QString::fromLatin1(randomKeyKey), generateRandomInternalRef() } };
    if (userInfo)
        content.insert(QString::fromLatin1(userInfoKey), *userInfo);
    platform::PropertyList::writeFileAtomically(urlForNotificationName(name), content);
}

void QXGroupNotificationCenter::addDefaultNotificationFileIfNotExisting(const QString& name)
{
    if (!isUsableName(name) || !m_isValid || QFileInfo::exists(urlForNotificationName(name)))
        return;
    platform::PropertyList::writeFileAtomically(urlForNotificationName(name),
        QVariantMap { { QString::fromLatin1(randomKeyKey), generateRandomInternalRef() } });
}

void QXGroupNotificationCenter::addObserverSelectorName(
    QObject* observer, const QString& selector, const QString& name)
{
    if (!observer || selector.isEmpty() || !isUsableName(name) || !m_isValid)
        return;
    // The file is written before a presenter is made, so a new presenter takes this version as its
    // starting point and does not report the creation as a notice.
    addDefaultNotificationFileIfNotExisting(name);
    auto& registrations = m_notificationNames[name];
    for (const Registration& registration : registrations) {
        // A destroyed observer leaves a null pointer in its registration, so a new object at the
        // same address is not mistaken for it.
        if (registration.observer == observer && registration.selector == selector)
            return;
    }
    registrations.append({ observer, selector });
    // One presenter serves all registrations of a name; a second observer of the same notice adds
    // only a list entry.
    if (!m_fileCoordsNames.count(name))
        makePresenter(name);
}

void QXGroupNotificationCenter::removeObserverName(QObject* observer, const QString& name)
{
    if (!observer || name.isEmpty())
        return;
    // The check keeps operator[] from inserting an entry for a name that was never registered. The
    // list is emptied but its key stays, which is why waking has to skip empty lists.
    if (m_notificationNames.contains(name))
        m_notificationNames[name].clear();
    removePresenter(name);
}

void QXGroupNotificationCenter::removeObserver(QObject* observer)
{
    if (!observer)
        return;
    // Every registration goes, as the observation of the whole centre ends.
    m_notificationNames.clear();
    // The names are copied first because removePresenter() erases from the map, which would
    // invalidate the iterator of a loop running over it.
    std::vector<QString> names;
    for (const auto& [name, coord] : m_fileCoordsNames)
        names.push_back(name);
    for (const QString& name : names)
        removePresenter(name);
}

void QXGroupNotificationCenter::fileDidChangeForNotificationName(const QString& name)
{
    platform::Dispatch::mainQueue(this, [this, name] {
        // The list is looked up at delivery, not when the change was noticed, so observers removed
        // in between are not called. It is also a copy, so an observer may register or unregister
        // from its slot without disturbing this loop.
        const QList<Registration> registrations = m_notificationNames.value(name);
        for (const Registration& registration : registrations) {
            QObject* observer = registration.observer.data();
            if (!observer)
                continue;
            // The meta-object looks methods up by full signature, so the selector "reload" is
            // searched as "reload()". An observer without such a method is skipped and the rest
            // are still called.
            const QByteArray signature = registration.selector.toLatin1() + "()";
            if (observer->metaObject()->indexOfMethod(signature.constData()) < 0)
                continue;
            // The direct connection runs the slot here and now, so each observer finishes before
            // the next one is called.
            QMetaObject::invokeMethod(
                observer, registration.selector.toLatin1().constData(), Qt::DirectConnection);
        }
    });
}

void QXGroupNotificationCenter::pauseNotificationCenter()
{
    std::vector<QString> names;
    for (const auto& [name, coord] : m_fileCoordsNames)
        names.push_back(name);
    for (const QString& name : names)
        removePresenter(name);
}

void QXGroupNotificationCenter::wakeNotificationCenter()
{
    // Waking without a pause before it first drops the presenters left over, so every name starts
    // with a fresh one. If its file is absent then, the presenter has seen no version, and the
    // post that creates the file counts as a change.
    if (!m_fileCoordsNames.empty())
        pauseNotificationCenter();
    for (auto it = m_notificationNames.cbegin(); it != m_notificationNames.cend(); ++it) {
        if (!it.value().isEmpty())
            makePresenter(it.key());
    }
}

void QXGroupNotificationCenter::makePresenter(const QString& name)
{
    auto presenter = std::make_unique<QXFileCoord>(urlForNotificationName(name));
    connect(presenter.get(), &QXFileCoord::fileDidChange, this,
        &QXGroupNotificationCenter::fileDidChangeForNotificationName);
    // Assigning over an existing presenter would destroy it without calling its remove(). Both
    // callers make sure the name has none at this point.
    m_fileCoordsNames[name] = std::move(presenter);
    updateFolderWatch();
}

void QXGroupNotificationCenter::removePresenter(const QString& name)
{
    auto it = m_fileCoordsNames.find(name);
    if (it == m_fileCoordsNames.end())
        return;
    // The file is deleted while the presenter still exists, and the watch is updated only after
    // the erase, because updateFolderWatch() decides by whether the map is empty.
    it->second->remove();
    m_fileCoordsNames.erase(it);
    updateFolderWatch();
}

void QXGroupNotificationCenter::updateFolderWatch()
{
    // The folder is watched just while there is a presenter. With three names, the first adds the
    // path, the next two change nothing, and only removing the last one drops it.
    const bool watching = m_watcher->directories().contains(m_folder);
    if (!m_fileCoordsNames.empty() && !watching && m_isValid)
        m_watcher->addPath(m_folder);
    else if (m_fileCoordsNames.empty() && watching)
        m_watcher->removePath(m_folder);
}

void QXGroupNotificationCenter::folderDidChange()
{
    // The presenter may be removed by an observer while we go round, so work from the names.
    std::vector<QString> names;
    for (const auto& [name, coord] : m_fileCoordsNames)
        names.push_back(name);
    for (const QString& name : names) {
        auto it = m_fileCoordsNames.find(name);
        if (it != m_fileCoordsNames.end())
            it->second->presentedItemDidChange();
    }
}
