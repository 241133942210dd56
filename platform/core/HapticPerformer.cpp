/*
 * Keeps the installed performer in an atomic pointer and the model file's path behind a mutex, so
 * that threads may read either while another replaces it.
 */
#include "platform/core/HapticPerformer.h"

#include <QFile>
#include <QMutex>
#include <atomic>

namespace platform {

namespace {

std::atomic<HapticPerformer*> installedPerformer { nullptr };

QMutex& modelPathMutex()
{
    static QMutex mutex;
    return mutex;
}

QString& modelPathOverride()
{
    static QString path;
    return path;
}

} // namespace

HapticPerformer& HapticPerformer::defaultPerformer()
{
    // Being static, it outlives the call, so the returned reference stays good.
    static SilentHapticPerformer silent;
    HapticPerformer* performer = installedPerformer.load();
    return performer ? *performer : silent;
}

void HapticPerformer::setDefaultPerformer(HapticPerformer* performer)
{
    installedPerformer.store(performer);
}

QString HapticPerformer::hardwareModel()
{
    // The path is copied under the lock and the file read after it is released, so slow reading
    // holds up no other thread.
    QString path;
    {
        QMutexLocker lock(&modelPathMutex());
        path = modelPathOverride();
    }
    if (path.isEmpty())
        path = QStringLiteral("/sys/class/dmi/id/product_name");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The name is one short line; anything longer is not a model name.
    const QByteArray bytes = file.read(256);
    // trimmed() drops the line end that follows the name in the file.
    return QString::fromUtf8(bytes).trimmed();
}

void HapticPerformer::setHardwareModelPathForTesting(const QString& path)
{
    QMutexLocker lock(&modelPathMutex());
    modelPathOverride() = path;
}

} // namespace platform
