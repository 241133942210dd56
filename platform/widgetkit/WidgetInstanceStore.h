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

// The host's list of widget instances with their configurations, kept in one compact JSON file
// ($XDG_CONFIG_HOME/zonavia/widgets.json, private to the user) that is replaced atomically on
// every save, so a crash never leaves half a file. A missing file is an empty list. A damaged
// file (not JSON, or larger than kMaximumFileSize) is moved aside to "widgets.json.damaged-<time>"
// with a log line, so that the next save cannot write over the user's widgets; a file that can be
// neither read nor moved is reported as unusable and must not be saved over.
class WidgetInstanceStore {
public:
    // Far above what the writer produces for any number of widgets a desktop can hold; save()
    // refuses to write more, so that every file it writes reads back.
    static constexpr qint64 kMaximumFileSize = 64 * 1024 * 1024;

    enum class Status { Read, Missing, DamagedKeptAside, Unusable };
    struct Loaded {
        QList<WidgetInstance> instances;
        Status status = Status::Missing;
        QString damagedCopy; // where a damaged file was moved to
        QString problem; // why the file was damaged or unusable
    };

    explicit WidgetInstanceStore(QString path = defaultPath());
    static QString defaultPath();

    QString path() const { return m_path; }
    Loaded read() const;
    QList<WidgetInstance> load() const { return read().instances; }
    bool save(const QList<WidgetInstance>& instances) const;

private:
    QString m_path;
};

} // namespace platform
