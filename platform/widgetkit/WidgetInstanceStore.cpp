#include "platform/widgetkit/WidgetInstanceStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {
// Far more than anyone places on a desktop; a larger file is not ours.
constexpr qint64 maximumFileSize = 4 * 1024 * 1024;
} // namespace

WidgetInstanceStore::WidgetInstanceStore(QString path)
    : m_path(std::move(path))
{
}

QString WidgetInstanceStore::defaultPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/zonavia/widgets.json");
}

QList<WidgetInstance> WidgetInstanceStore::load() const
{
    QList<WidgetInstance> instances;
    QFile file(m_path);
    if (file.size() > maximumFileSize || !file.open(QIODevice::ReadOnly))
        return instances;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(maximumFileSize));
    const QJsonArray list = document.object().value(QStringLiteral("widgets")).toArray();
    for (const auto& item : list) {
        const QJsonObject object = item.toObject();
        WidgetInstance instance;
        instance.identifier = object.value(QStringLiteral("id")).toString();
        instance.kind = object.value(QStringLiteral("kind")).toString();
        bool known = false;
        instance.family
            = WidgetMetrics::familyNamed(object.value(QStringLiteral("family")).toString(), &known);
        if (instance.identifier.isEmpty() || instance.kind.isEmpty() || !known)
            continue;
        instance.configuration = object.value(QStringLiteral("configuration")).toObject().toVariantMap();
        instance.position
            = QPoint(object.value(QStringLiteral("x")).toInt(), object.value(QStringLiteral("y")).toInt());
        instances.append(instance);
    }
    return instances;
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
    QDir().mkpath(QFileInfo(m_path).path());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject { { QStringLiteral("widgets"), list } }).toJson());
    return file.commit();
}

} // namespace platform
