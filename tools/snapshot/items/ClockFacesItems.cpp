// Clock faces and complications: every analog and digital face kind at a morning and an evening
// time, with and without seconds, 24-hour and AM/PM; every complication in each corner slot; a
// clock on Mars; a row of five mixed clocks.
#include "app/clockfaces/analog/QXAnalogClockComplicationCommon.h"
#include "app/clockfaces/analog/ZVAnalogFaces.h"
#include "app/clockfaces/base/ZVClockFaceOptions.h"
#include "app/clockfaces/cityname/ZVCityName.h"
#include "app/clockfaces/digital/QXDigitalClockComplicationCommon.h"
#include "app/clockfaces/digital/ZVDigitalFaces.h"
#include "app/clockfaces/digitaltext/ZVClockDigitalTexts.h"
#include "app/clockfaces/miniicons/QXMiniComplicationContainerView.h"
#include "app/clockfaces/placer/ZVComplicationManager.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/support/ZVComplications.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "tools/snapshot/SnapshotRegistry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QThread>
#include <memory>

namespace {

using Bits = ZVTimeFormatOptions;
// Seconds shown: the faces redraw every tick.
constexpr quint32 seconds = Bits::ShowSeconds | Bits::ShowSecondsOverride;

double morning()
{
    return QDateTime(QDate(2024, 3, 20), QTime(9, 41, 30), Qt::UTC).toSecsSinceEpoch();
}
double evening()
{
    return QDateTime(QDate(2024, 3, 20), QTime(21, 41, 30), Qt::UTC).toSecsSinceEpoch();
}

// The clocks every item of this file reads.
void ensureClocks()
{
    const auto city = snapshotCityRecord;
    QVariantMap mars = city("Jezero", "MTC+5", "", 18.4, 77.45);
    mars.insert("isOnMars", 1);
    snapshotUseClocks({
        { "zero", city("Greenwich", "UTC", "GB", 51.48, 0.0) },
        { "paris", city("Paris", "Europe/Paris", "FR", 48.85, 2.35) },
        { "ny", city("New York", "America/New_York", "US", 40.71, -74.0) },
        { "tokyo", city("Tokyo", "Asia/Tokyo", "JP", 35.68, 139.69) },
        { "sydney", city("Sydney", "Australia/Sydney", "AU", -33.87, 151.21) },
        { "mars", mars },
    });
}

void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// Gives a placed view its clock and date, and lets its queued redraws run.
template <typename View>
View* place(platform::View& backdrop, View* view, const QString& id, double date, QRectF frame,
    bool left = false, bool horizontal = false)
{
    snapshotPin(backdrop, view, frame.x(), frame.y(), frame.width(), frame.height());
    view->setIsComplicationForHorizontalView(horizontal);
    view->setIsComplicationOnLeftSide(left);
    view->setBundleIdentifier(id);
    view->setDate(date);
    return view;
}

QImage render(SnapshotBackdrop& backdrop, const SnapshotContext& context)
{
    backdrop.layoutSubtreeIfNeeded();
    settle();
    backdrop.layoutSubtreeIfNeeded();
    settle();
    return snapshotOfView(backdrop, context);
}

QImage analogFace(qint64 type, double date, const QString& id, const SnapshotContext& context)
{
    ensureClocks();
    QXPreferencesModel::sharedInstance().worldClockModel()->setAnalogClockType(type);
    SnapshotBackdrop backdrop(QSizeF(110, 110));
    place(backdrop, new ZVAnalogClock, id, date, QRectF(5, 5, 100, 100));
    QImage image = render(backdrop, context);
    QXPreferencesModel::sharedInstance().worldClockModel()->setAnalogClockType(0);
    return image;
}

QImage digitalFace(qint64 type, double date, quint32 options, const SnapshotContext& context)
{
    ensureClocks();
    ZVClockFaceOptions::setGlobalClockOptionOverride(options);
    QXPreferencesModel::sharedInstance().worldClockModel()->setDigitalClockType(type);
    SnapshotBackdrop backdrop(QSizeF(150, 64));
    place(backdrop, new ZVDigitalClock, "zero", date, QRectF(6, 4, 137, 56));
    QImage image = render(backdrop, context);
    QXPreferencesModel::sharedInstance().worldClockModel()->setDigitalClockType(0);
    ZVClockFaceOptions::setGlobalClockOptionOverride(std::nullopt);
    return image;
}

// One complication in a corner slot of a row: the left slots name their side left.
QImage complication(
    const QString& identifier, bool left, bool horizontal, const QString& id, const SnapshotContext& context)
{
    ensureClocks();
    ZVClockFaceOptions::setGlobalClockOptionOverride(0x2);
    SnapshotBackdrop backdrop(QSizeF(150, 24));
    platform::View* view = ZVComplicationManager::instanceViewForIdentifier(identifier);
    auto* complication = dynamic_cast<QXComplicationCommonNoTextLayer*>(view);
    // The light is as wide as its slot, which rows keep narrow.
    const bool light = identifier.endsWith(QLatin1String("businesshours"));
    place(backdrop, complication, id, morning(),
        light ? QRectF(left ? 4 : 134, 2, 12, 20) : QRectF(4, 2, 142, 20), left, horizontal);
    QImage image = render(backdrop, context);
    ZVClockFaceOptions::setGlobalClockOptionOverride(std::nullopt);
    return image;
}

// A row as the vertical list draws it: name and complications on the left, time on the right,
// the face at the trailing end.
void row(SnapshotBackdrop& backdrop, double y, const QString& id, bool digital, double date)
{
    place(backdrop, new ZVCityName, id, date, QRectF(8, y + 6, 140, 22), true);
    auto* left = ZVComplicationManager::instanceViewForIdentifier(
        digital ? "com.complication.country" : "com.complication.todayyesterday");
    place(backdrop, dynamic_cast<QXComplicationCommonNoTextLayer*>(left), id, date,
        QRectF(8, y + 30, 140, 18), true);
    auto* led = ZVComplicationManager::instanceViewForIdentifier("com.complication.businesshours");
    place(
        backdrop, dynamic_cast<QXComplicationCommonNoTextLayer*>(led), id, date, QRectF(150, y + 6, 12, 22));
    auto* right = ZVComplicationManager::instanceViewForIdentifier("com.complication.sunrise");
    place(backdrop, dynamic_cast<QXComplicationCommonNoTextLayer*>(right), id, date,
        QRectF(160, y + 30, 120, 18));
    place(backdrop, new ZVClockDigitalResizable, id, date, QRectF(160, y + 4, 128, 26));
    if (digital)
        place(backdrop, new ZVDigitalClock, id, date, QRectF(290, y + 2, 110, 52));
    else
        place(backdrop, new ZVAnalogClock, id, date, QRectF(318, y + 2, 52, 52));
}

QImage fiveClocks(const SnapshotContext& context)
{
    ensureClocks();
    ZVClockFaceOptions::setGlobalClockOptionOverride(Bits::DigitalClock | Bits::ShowAMPM);
    SnapshotBackdrop backdrop(QSizeF(410, 5 * 58 + 4));
    const char* ids[] = { "paris", "ny", "tokyo", "sydney", "mars" };
    for (int i = 0; i < 5; ++i)
        row(backdrop, 2 + i * 58, QString::fromLatin1(ids[i]), i % 2 == 1, morning());
    QImage image = render(backdrop, context);
    ZVClockFaceOptions::setGlobalClockOptionOverride(std::nullopt);
    return image;
}

// The strip of mini icons: a clock in the menu bar, with days off and notes, a day before its
// autumn change (the daylight icon), and the same strip beside a horizontal row.
QImage miniIcons(bool vertical, const SnapshotContext& context)
{
    ensureClocks();
    const QVariantMap stored = ZVUCPreferences::getDicoOfClocksUnit();
    QVariantMap clocks = stored;
    QVariantMap paris = clocks.value("paris").toMap();
    paris.insert("ShowDaysOff", true);
    paris.insert("ShowInMenuBar", true);
    paris.insert("notes", QByteArray("x"));
    clocks.insert("icons", paris);
    ZVUCPreferences::saveDicoOfClocksUnit(clocks);
    ZVWorldClocksModel::sharedInstance().updateWorldClocksModel();
    SnapshotBackdrop backdrop(vertical ? QSizeF(24, 84) : QSizeF(84, 24));
    auto* strip = new QXMiniComplicationContainerView;
    snapshotPin(backdrop, strip, 4, 4, vertical ? 16 : 76, vertical ? 76 : 16);
    backdrop.layoutSubtreeIfNeeded();
    strip->setIsComplicationForHorizontalView(vertical);
    strip->setBundleIdentifier("icons");
    strip->setDate(QDateTime(QDate(2024, 10, 26), QTime(12, 0), Qt::UTC).toSecsSinceEpoch());
    for (int i = 0; i < 40; ++i) { // the icons fade in over a quarter of a second
        settle();
        QThread::msleep(10);
    }
    QImage image = render(backdrop, context);
    // The clock in the menu bar becomes the reference of every offset: put the clocks back.
    ZVUCPreferences::saveDicoOfClocksUnit(stored);
    ZVWorldClocksModel::sharedInstance().updateWorldClocksModel();
    return image;
}

QImage marsClock(const SnapshotContext& context)
{
    ensureClocks();
    ZVClockFaceOptions::setGlobalClockOptionOverride(Bits::DigitalClock | Bits::Use24Hour);
    SnapshotBackdrop backdrop(QSizeF(410, 62));
    row(backdrop, 2, "mars", false, morning());
    QImage image = render(backdrop, context);
    ZVClockFaceOptions::setGlobalClockOptionOverride(std::nullopt);
    return image;
}

const bool registered = [] {
    // Every face of the tables, named after its label ("Phone style" is "phonestyle").
    auto fileName = [](const char* label) {
        QString name = QString::fromLatin1(label).toLower();
        name.remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
        return name;
    };
    qint64 noFace = 0;
    for (const ZVAnalogFace& face : ZVAnalogFace::all()) {
        const int type = int(face.type);
        noFace = std::max(noFace, qint64(face.type) + 1);
        for (bool night : { false, true })
            SnapshotItem("clockfaces/analog",
                QStringLiteral("%1-%2").arg(fileName(face.label), night ? "2141" : "0941"),
                [type, night](const SnapshotContext& c) {
                    return analogFace(type, night ? evening() : morning(), "zero", c);
                });
    }
    // A stored value no face has: the face draws nothing rather than a wrong design.
    SnapshotItem("clockfaces/analog", QStringLiteral("empty-unknown-type"),
        [noFace](const SnapshotContext& c) { return analogFace(int(noFace), morning(), "zero", c); });
    for (const ZVDigitalFace& face : ZVDigitalFace::all())
        for (bool night : { false, true })
            for (bool h24 : { false, true })
                for (bool withSeconds : { false, true }) {
                    const quint32 options = Bits::DigitalClock | (h24 ? Bits::Use24Hour : Bits::ShowAMPM)
                        | (withSeconds ? seconds : 0);
                    SnapshotItem("clockfaces/digital",
                        QStringLiteral("%1-%2-%3%4")
                            .arg(fileName(face.label), night ? "2141" : "0941", h24 ? "24h" : "ampm",
                                withSeconds ? "-seconds" : ""),
                        [type = int(face.type), night, options](const SnapshotContext& c) {
                            return digitalFace(type, night ? evening() : morning(), options, c);
                        });
                }
    struct Slot {
        const char* name;
        bool left;
        bool horizontal;
    } slotsOfRow[] = { { "bottomleft", true, false }, { "topright", false, false },
        { "horizontal-left", true, true }, { "horizontal-right", false, true } };
    // Every complication that has a view, in each kind of slot.
    for (const ZVComplicationKind& kind : zvComplicationKinds) {
        const QString id = QString::fromLatin1(kind.identifier);
        if (ZVComplicationManager::classNameForIdentifier(id).isEmpty())
            continue;
        const QString name = id.section(QLatin1Char('.'), -1);
        for (const Slot& slot : slotsOfRow) {
            const bool left = slot.left, horizontal = slot.horizontal;
            SnapshotItem("clockfaces/complications", QStringLiteral("%1-%2").arg(name, slot.name),
                [id, left, horizontal](
                    const SnapshotContext& c) { return complication(id, left, horizontal, "paris", c); });
        }
    }
    SnapshotItem("clockfaces/rows", QStringLiteral("mars"), marsClock);
    SnapshotItem("clockfaces/miniicons", QStringLiteral("strip"),
        [](const SnapshotContext& c) { return miniIcons(false, c); });
    SnapshotItem("clockfaces/miniicons", QStringLiteral("strip-beside-horizontal-row"),
        [](const SnapshotContext& c) { return miniIcons(true, c); });
    SnapshotItem("clockfaces/rows", QStringLiteral("five-mixed"), fiveClocks);
    return true;
}();

} // namespace
