#pragma once

#include "platform/widgetkit/Timeline.h"

#include <QList>
#include <QPoint>
#include <QString>

namespace platform {

// One widget placed on the desktop.
struct WidgetInstance {
    QString identifier; // unique, made when the widget is added
    QString kind;
    WidgetFamily family = WidgetFamily::Small;
    IntentValues configuration;
    QPoint position;
    bool operator==(const WidgetInstance&) const = default;
};

// The host's list of widget instances with their configurations, kept in one JSON file
// ($XDG_CONFIG_HOME/zonavia/widgets.json) that is replaced atomically on every save, so a crash
// never leaves half a file. A missing or unreadable file is an empty list.
class WidgetInstanceStore {
public:
    explicit WidgetInstanceStore(QString path = defaultPath());
    static QString defaultPath();

    QString path() const { return m_path; }
    QList<WidgetInstance> load() const;
    bool save(const QList<WidgetInstance>& instances) const;

private:
    QString m_path;
};

} // namespace platform
