/*
 * Loads and saves the list of placed widgets as one JSON object with a "widgets" array. read()
 * sorts what it finds into a status: no file, a file it cannot open, a damaged file it moves
 * aside, or a list it turns into instances. save() writes the same keys read() looks up, so a key
 * changed in one has to change in the other. The object holds nothing but the path, and save()
 * does not consult an earlier read(), so a caller that was told Unusable must itself refrain from
 * saving.
 */
#include "platform/widgetkit/WidgetInstanceStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstdio>
#include <sys/stat.h>

namespace platform {

namespace {

void logLine(const QString& text)
{
    std::fprintf(stderr, "zonavia-widgets: %s\n", qPrintable(text));
}

// A name next to the file that nothing else uses.
QString unusedSidePath(const QString& path)
{
    const QString base = path + QStringLiteral(".damaged-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base;
    // exists() follows links and is false for a dangling one, hence the second test. If the plain
    // name is taken, the next tries end in "-2", "-3" and so on.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    return aside;
}

} // namespace

WidgetInstanceStore::WidgetInstanceStore(QString path)
    : m_path(std::move(path))
{
}

QString WidgetInstanceStore::defaultPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset variable and an empty one both fall back to .config in the home folder.
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/zonavia/widgets.json");
}

WidgetInstanceStore::Loaded WidgetInstanceStore::read() const
{
    Loaded loaded;
    const QFileInfo info(m_path);
    // Returns the default status, Missing, with no instances. A dangling link is not treated as
    // missing: it goes on to the regular file test and ends as Unusable.
    if (!info.exists() && !info.isSymLink())
        return loaded;
    QFile file(m_path);
    if (!info.isFile()) {
        loaded.status = Status::Unusable;
        loaded.problem = QStringLiteral("it is not a regular file");
    } else if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        loaded.status = Status::Unusable;
        loaded.problem = file.errorString();
    }
    if (loaded.status == Status::Unusable) {
        logLine(QStringLiteral("cannot read %1 (%2); it is left untouched and the widgets are not saved")
                    .arg(m_path, loaded.problem));
        return loaded;
    }
    // Sized by the file, not by the cap: a buffer of the cap's size would cost every read dearly.
    const bool tooLarge = file.size() > kMaximumFileSize;
    // Asks for one byte more than the size just seen. For a file of exactly 67108864 bytes, the
    // cap, that is 67108865, so a byte added since the size was taken shows up as over the cap in
    // the next test.
    const QByteArray bytes = tooLarge ? QByteArray() : file.read(qMin(file.size() + 1, kMaximumFileSize + 1));
    file.close();
    QJsonParseError error { };
    const bool overCap = tooLarge || bytes.size() > kMaximumFileSize;
    const QJsonDocument document = overCap
        ? QJsonDocument()
        : QJsonDocument::fromJson(bytes, &error);
    // An over-cap file arrives here as an empty document and so takes the same path as broken
    // JSON. Valid JSON whose top level is an array also counts as damaged, while an object without
    // "widgets" passes and gives an empty list.
    if (!document.isObject()) {
        loaded.problem = overCap
            ? QStringLiteral("it is larger than %1 bytes").arg(kMaximumFileSize)
            : error.error != QJsonParseError::NoError ? error.errorString()
                                                        : QStringLiteral("it holds no widget list");
        const QString aside = unusedSidePath(m_path);
        // QFile::rename() does not replace an existing file, so an earlier damaged copy survives
        // even if the name was taken in the meantime. Failure means the damaged file is still at
        // m_path, hence Unusable.
        if (!QFile::rename(m_path, aside)) {
            loaded.status = Status::Unusable;
            logLine(QStringLiteral("%1 is damaged (%2) and could not be moved aside; it is left "
                                   "untouched and the widgets are not saved")
                        .arg(m_path, loaded.problem));
            return loaded;
        }
        loaded.status = Status::DamagedKeptAside;
        loaded.damagedCopy = aside;
        logLine(QStringLiteral("%1 was damaged (%2); it was kept as %3").arg(m_path, loaded.problem, aside));
        return loaded;
    }
    loaded.status = Status::Read;
    const QJsonArray list = document.object().value(QStringLiteral("widgets")).toArray();
    for (const auto& item : list) {
        const QJsonObject object = item.toObject();
        WidgetInstance instance;
        instance.identifier = object.value(QStringLiteral("id")).toString();
        instance.kind = object.value(QStringLiteral("kind")).toString();
        bool known = false;
        instance.family
            = WidgetMetrics::familyNamed(object.value(QStringLiteral("family")).toString(), &known);
        // familyNamed() answers Small for an unknown name, so the flag has to decide. An entry
        // lacking an id, a kind or a known family is skipped and the others still load.
        if (instance.identifier.isEmpty() || instance.kind.isEmpty() || !known)
            continue;
        instance.configuration = object.value(QStringLiteral("configuration")).toObject().toVariantMap();
        // A missing or non-numeric coordinate becomes 0, so such a widget is kept rather than
        // dropped.
        instance.position
            = QPoint(object.value(QStringLiteral("x")).toInt(), object.value(QStringLiteral("y")).toInt());
        loaded.instances.append(instance);
    }
    return loaded;
}

bool WidgetInstanceStore::save(const QList<WidgetInstance>& instances) const
{
    QJsonArray list;
    for (const auto& instance : instances) {
        QJsonObject object;
        object.insert(QStringLiteral("id"), instance.identifier);
        object.insert(QStringLiteral("kind"), instance.kind);
        object.insert(QStringLiteral("family"), WidgetMetrics::name(instance.family));
        object.insert(QStringLiteral("configuration"), QJsonObject::fromVariantMap(instance.configuration));
        object.insert(QStringLiteral("x"), instance.position.x());
        object.insert(QStringLiteral("y"), instance.position.y());
        list.append(object);
    }
    const QByteArray bytes
        = QJsonDocument(QJsonObject { { QStringLiteral("widgets"), list } }).toJson(QJsonDocument::Compact);
    // The limit is inclusive here as in read(): 67108864 bytes are still written and still read.
    // The check comes before the disk is touched, so a refused save leaves the old file as it was.
    if (bytes.size() > kMaximumFileSize) {
        logLine(QStringLiteral("the widgets take more than %1 bytes and are not saved").arg(kMaximumFileSize));
        return false;
    }
    // The folder and the file are the user's own, as the main program keeps them.
    const QString folder = QFileInfo(m_path).path();
    if (!QFileInfo::exists(folder)) {
        // mkpath() makes the parents with default permissions; the last folder is made by mkdir()
        // so that it is created with mode 0700 at once. The results are not checked because
        // without the folder open() below fails and save() returns false.
        QDir().mkpath(QFileInfo(folder).path());
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
    }
    const bool isNew = !QFileInfo::exists(m_path);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Only a file that did not exist is given owner-only access here; the mode of an existing one
    // is not set by this code.
    if (isNew)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // After a short write the temporary file is given up, so the previous list stays in place.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // The new content takes the file's name only at this point, so false means the list was not
    // saved.
    return file.commit();
}

} // namespace platform
