#include "platform/widgetkit/WidgetInstanceStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

using platform::WidgetInstanceStore;

// In memory where there is such a file system: every save flushes the file to its disk.
QTemporaryDir& folder()
{
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
            ? QStringLiteral("/dev/shm/zv-fuzz-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/zv-fuzz-XXXXXX"));
    return dir;
}

} // namespace

// Reads arbitrary bytes as the host's widgets file. A damaged file must be moved aside, never left
// where the next save would replace it; what reads must save and read back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = folder().filePath(QStringLiteral("widgets.json"));
    for (const QString& entry : QDir(folder().path()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(folder().filePath(entry));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            __builtin_trap();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const WidgetInstanceStore store(path);
    const WidgetInstanceStore::Loaded loaded = store.read();
    switch (loaded.status) {
    case WidgetInstanceStore::Status::DamagedKeptAside: {
        QFile copy(loaded.damagedCopy);
        if (QFile::exists(path) || !copy.open(QIODevice::ReadOnly)
            || copy.readAll() != QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))
            __builtin_trap();
        return 0;
    }
    case WidgetInstanceStore::Status::Read: {
        if (!store.save(loaded.instances))
            __builtin_trap();
        const WidgetInstanceStore::Loaded again = store.read();
        if (again.status != WidgetInstanceStore::Status::Read || again.instances != loaded.instances)
            __builtin_trap();
        return 0;
    }
    default:
        __builtin_trap();
    }
}
