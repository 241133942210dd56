#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// Watches one notice file for its owner centre. The centre watches the folder (an atomic
// replace would drop a watch on the file itself) and asks each presenter to look again whenever
// the folder changes; a presenter reports only a change of its own file, by fileDidChange().
class QXFileCoord : public QObject {
    Q_OBJECT
public:
    explicit QXFileCoord(const QString& url, QObject* parent = nullptr);
    ~QXFileCoord() override;

    QString targetURL() const { return m_targetURL; }
    // Seconds since 1970 of the last change reported; 0 until the first.
    double lastModificationDate() const { return m_lastModificationDate; }

    // Looks at the file; when it changed since it was last seen, emits fileDidChange().
    void presentedItemDidChange();
    // Stops watching and deletes the watched file (errors ignored).
    void remove();

signals:
    // The file name of the notice file, which is the notice name.
    void fileDidChange(const QString& name);

private:
    // What identifies one version of the file: an atomic replace gives a new inode, a write in
    // place a new modification time (nanoseconds, so two quick posts still differ).
    struct Identity {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 modifiedNanoseconds = 0;
        bool operator==(const Identity&) const = default;
    };
    bool readIdentity(Identity& identity) const;

    QString m_targetURL;
    Identity m_seen;
    bool m_hasSeen = false;
    double m_lastModificationDate = 0;
};
