/*
 * Supplies the map's default hooks and holds the one shared set that setCurrent() replaces.
 */
#include "app/worldmap/QXMapClockSource.h"

#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"

QXMapClockSource QXMapClockSource::applicationSource()
{
    QXMapClockSource source;
    // The model is looked up on each call, not when the source is built.
    source.order = [] { return ZVWorldClocksModel::sharedInstance().worldClocksOrder(); };
    source.record
        = [](const QString& id) { return ZVWorldClocksModel::sharedInstance().worldClocks().value(id); };
    source.timer = [] { return &QXTimer::sharedTimer(); };
    // The pop-up panel registers its state here when it exists; without it no pop-up is open.
    source.popUpStatus = [] { return 0; };
    source.closePopUp = [] {};
    return source;
}

QXMapClockSource& QXMapClockSource::current()
{
    // Built on first use; assigning through the reference changes what earlier holders of it see.
    static QXMapClockSource source = applicationSource();
    return source;
}

void QXMapClockSource::setCurrent(const QXMapClockSource& source)
{
    current() = source;
}
