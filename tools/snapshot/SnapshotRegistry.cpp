/*
 * Keeps the list of pictures to draw and gives the render functions their common tools. Each entry
 * pairs an area and a name with a function that draws the picture when it is called with a
 * context, so registering draws nothing. Entries for other looks wrap the same function, changing
 * shared appearance settings around the call and putting them back. The two drawing helpers turn a
 * laid-out view or widget into an image at the context's scale and hand both to the audit before
 * returning. The clock helpers put fixed cities into the shared settings and model that the
 * pictures read.
 */
#include "tools/snapshot/SnapshotRegistry.h"

#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "tools/snapshot/SnapshotAudit.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QStyle>
#include <cmath>

SnapshotRegistry& SnapshotRegistry::instance()
{
    // Built on the first call, so code that registers pictures during static initialisation finds
    // it ready whatever order the source files are initialised in.
    static SnapshotRegistry registry;
    return registry;
}

void SnapshotRegistry::add(
    const QString& area, const QString& name, SnapshotRender render, bool largestText, bool readabilityFails)
{
    m_entries.push_back({ area, name, std::move(render), largestText, readabilityFails });
}

namespace {

constexpr const char* largestCategory = "NSCTContentSizeCategoryAccessibilityXXXL";

// Draws in a window colour and text size other than the run's, as a user switches them in the
// settings: the stored choice, then the notices every view follows.
SnapshotRender inLook(std::optional<qint64> windowColor, bool largestText, SnapshotRender render)
{
    // Captures by value: the returned function is stored in the registry and runs after the
    // arguments given here are gone.
    return [=](const SnapshotContext& context) {
        RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel();
        QXFontManager& fonts = QXFontManager::sharedInstance();
        // Both old values are read before anything changes, because the settings are shared and
        // the next picture must start from the run's own look.
        const qint64 colour = appearance->windowColor();
        const QString category = fonts.macOSPreferredContentSizeCategory();
        if (windowColor)
            appearance->setWindowColor(*windowColor);
        if (largestText) {
            fonts.setMacOSPreferredContentSizeCategory(QString::fromLatin1(largestCategory));
            // The notice follows the stored size, so whoever answers it reads the new value, and
            // it comes before the render. The restore below keeps the same order.
            fonts.notifyNeedUIRefresh();
        }
        const QImage image = render(context);
        if (largestText) {
            fonts.setMacOSPreferredContentSizeCategory(category);
            fonts.notifyNeedUIRefresh();
        }
        if (windowColor)
            appearance->setWindowColor(colour);
        return image;
    };
}

} // namespace

// A picture named "x" gives "x" and "x-largest-text". Unless only text sizes are asked for,
// "x-colour2" and "x-colour3" follow, each also with "-largest-text", which makes six entries. All
// are registered with faults that fail the check.
void snapshotAddInEveryLook(const char* area, const QString& name, const SnapshotRender& render, Looks looks)
{
    SnapshotRegistry& registry = SnapshotRegistry::instance();
    const QString folder = QString::fromLatin1(area);
    const QString largest = QStringLiteral("-largest-text");
    registry.add(folder, name, render, false, true);
    registry.add(folder, name + largest, inLook(std::nullopt, true, render), true, true);
    if (looks == Looks::TextSizes)
        return;
    // The run draws window colour 1 in its light variants and 0 in its dark ones.
    for (qint64 colour : { 2, 3 }) {
        const QString suffix = QStringLiteral("-colour%1").arg(colour);
        registry.add(folder, name + suffix, inLook(colour, false, render), false, true);
        registry.add(folder, name + suffix + largest, inLook(colour, true, render), true, true);
    }
}

QImage snapshotOfView(platform::View& view, const SnapshotContext& context)
{
    // Must be set before show(): the view then counts as visible without a window appearing on the
    // screen.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    // Layout runs before the size is read, since it may still change the view's size.
    view.layoutSubtreeIfNeeded();
    const QSize size = view.size();
    // Rounded up so that a fractional scale cuts nothing off: 101 points at 1.25 are 126.25
    // pixels, so the image gets 127.
    QImage image(QSize(std::ceil(size.width() * context.scale), std::ceil(size.height() * context.scale)),
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(context.scale);
    // A new QImage holds uninitialised memory. What stays transparent here is judged by the audit
    // as if it stood on the window colour.
    image.fill(Qt::transparent);
    view.render(&image);
    // Measured here, while the view still exists and a look set by inLook is still in force; the
    // audit reads live colours and fonts as well as pixels.
    SnapshotAudit::measure(view, image);
    return image;
}

SnapshotBackdrop::SnapshotBackdrop(const QSizeF& size)
{
    setFrame(QRectF(QPointF(0, 0), size));
    setWantsLayer(true);
    layer()->setBackgroundColor(QXColor::backgroundColorColoredNoTransparency());
}

void snapshotPin(
    platform::View& superview, platform::View* view, double x, double y, double width, double height)
{
    using platform::LayoutAttribute;
    using platform::LayoutConstraint;
    using platform::LayoutRelation;
    // The view joins its superview first, because the left and top constraints relate the two.
    // Width and height are plain constants with no second item.
    superview.addSubview(view);
    LayoutConstraint::activate({
        LayoutConstraint::create(
            view, LayoutAttribute::Left, LayoutRelation::Equal, &superview, LayoutAttribute::Left, 1, x),
        LayoutConstraint::create(
            view, LayoutAttribute::Top, LayoutRelation::Equal, &superview, LayoutAttribute::Top, 1, y),
        LayoutConstraint::create(view, LayoutAttribute::Width, LayoutRelation::Equal, nullptr,
            LayoutAttribute::NotAnAttribute, 1, width),
        LayoutConstraint::create(view, LayoutAttribute::Height, LayoutRelation::Equal, nullptr,
            LayoutAttribute::NotAnAttribute, 1, height),
    });
}

QVariantMap snapshotCityRecord(
    const char* name, const char* zone, const char* country, double latitude, double longitude)
{
    return QVariantMap { { "City", name }, { "CountryCode", country }, { "TimeZone", zone },
        { "lat", latitude }, { "long", longitude }, { "Weekly_Days_Off", "7,1" } };
}

void snapshotUseClocks(const QVariantMap& clocks, const QStringList& order)
{
    // Without an order the clocks follow the map's keys, which QVariantMap keeps sorted: "london"
    // before "newyork" before "paris".
    const QStringList wanted = order.isEmpty() ? clocks.keys() : order;
    ZVWorldClocksModel& model = ZVWorldClocksModel::sharedInstance();
    // Most renders find their clocks in place: a settings write and a model reload each would only
    // slow the run down.
    if (ZVUCPreferences::getDicoOfClocksUnit() == clocks && model.worldClocksOrder() == wanted
        && model.worldClocks().keys() == clocks.keys())
        return;
    // Clocks and order are both stored before the model is told to update, so it never updates
    // between the two writes.
    ZVUCPreferences::saveDicoOfClocksUnit(clocks);
    ZVUCPreferences::saveClocksUnitOrder(QVariantList(wanted.cbegin(), wanted.cend()));
    model.updateWorldClocksModel();
}

void snapshotUseStarterClocks()
{
    const auto city = snapshotCityRecord;
    // Stored order runs from the last row to the first: San Francisco is shown first.
    snapshotUseClocks(
        {
            { "sanfrancisco", city("San Francisco", "America/Los_Angeles", "US", 37.77, -122.42) },
            { "newyork", city("New York", "America/New_York", "US", 40.71, -74.0) },
            { "london", city("London", "Europe/London", "GB", 51.51, -0.13) },
            { "paris", city("Paris", "Europe/Paris", "FR", 48.85, 2.35) },
            { "tokyo", city("Tokyo", "Asia/Tokyo", "JP", 35.68, 139.69) },
        },
        { "tokyo", "paris", "london", "newyork", "sanfrancisco" });
}

QPalette snapshotPalette(const SnapshotContext& context)
{
    QPalette palette = QApplication::style()->standardPalette();
    if (!context.dark)
        return palette;
    // Without a colour group, setColor covers active, inactive and disabled alike. Roles not named
    // here keep the style's standard colours.
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2d));
    palette.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xea));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
    palette.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xea));
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3c));
    palette.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xea));
    palette.setColor(QPalette::Mid, QColor(0x55, 0x55, 0x58));
    return palette;
}

QImage snapshotOfWidget(QWidget& widget, const SnapshotContext& context)
{
    // Several rounds, because handling one event can post others, such as a layout request that
    // leads to a resize.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    QImage image(widget.size() * context.scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(context.scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // Painting has to be finished before the image is measured and returned.
    painter.end();
    SnapshotAudit::measure(widget, image);
    return image;
}
