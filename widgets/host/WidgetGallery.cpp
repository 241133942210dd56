/*
 * Offers every provider's widget in each size it supports, drawn with the user's own clocks where
 * possible, and reports the picked one by signal. The constructor reads the clock places once,
 * then for each provider and size builds a configuration, takes a snapshot, renders it and adds a
 * list item that carries the kind and family. The button and a double click both end in accept,
 * which sends out the current item. The helpers for places and configuration are static, so the
 * host can start an added widget with the same content as its preview.
 */
#include "widgets/host/WidgetGallery.h"

#include "platform/core/PreferencesSuite.h"
#include "platform/core/SystemAppearance.h"
#include "platform/widgetkit/IntentValuesRules.h"
#include "platform/widgetkit/WidgetFamily.h"
#include "platform/widgetkit/WidgetFrame.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace widgethost {

namespace {
constexpr int kindRole = Qt::UserRole;
constexpr int familyRole = Qt::UserRole + 1;
// Every preview is shown on a canvas of the largest widget's size.
QSize previewCanvas()
{
    return platform::WidgetMetrics::size(platform::WidgetFamily::Large).toSize();
}
} // namespace

// Joins two stored values: a map of clocks and a list of its keys that gives their order. The list
// is walked backwards, so a stored order of A, B, C comes out as C, B, A. A missing setting reads
// as empty, and a key without a clock gives a place of empty strings.
QList<platform::UserClockPlace> WidgetGallery::userClockPlaces()
{
    auto suite = platform::PreferencesSuite::groupSuite();
    const QVariantMap clocks = suite->value(QStringLiteral("worldClocks")).toMap();
    // The stored order runs from the window's bottom row up.
    const QVariantList order
        = suite->value(QStringLiteral("com.korvane.combinedwindow.worldclocksordering")).toList();
    QList<platform::UserClockPlace> places;
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        const QVariantMap clock = clocks.value(it->toString()).toMap();
        places.append({ clock.value(QStringLiteral("City")).toString(),
            clock.value(QStringLiteral("CountryCode")).toString(),
            clock.value(QStringLiteral("TimeZone")).toString() });
    }
    return places;
}

platform::IntentValues WidgetGallery::previewConfiguration(const platform::IntentsHandler& handler,
    platform::WidgetFamily family, const QList<platform::UserClockPlace>& places)
{
    platform::IntentValues configuration = platform::IntentValuesRules::defaultValues(handler, family);
    if (places.isEmpty())
        return configuration;
    for (const auto& parameter : handler.parameters()) {
        if (parameter.kind != platform::IntentParameter::Kind::ObjectList)
            continue;
        const int maximum = handler.maximumCount(parameter.name, family);
        QVariantList chosen;
        QStringList taken;
        for (const auto& place : places) {
            // A negative maximum sets no limit. With a maximum of 2 and places that map to cities
            // A, A, B, C, the second A is skipped, B is taken and the loop stops before C.
            if (maximum >= 0 && chosen.size() >= maximum)
                break;
            // Two clocks of one zone are one city to the widget: it shows once.
            const auto object = handler.objectForPlace(parameter.name, place);
            if (object && !taken.contains(object->identifier)) {
                taken.append(object->identifier);
                chosen.append(object->toVariant());
            }
        }
        // When no place finds a city, the default objects set above stay in the list.
        if (!chosen.isEmpty())
            configuration.insert(parameter.name, chosen);
    }
    return platform::IntentValuesRules::normalized(handler, configuration, family);
}

QPixmap WidgetGallery::previewIcon(const QImage& preview, double scale)
{
    // The image is sized in device pixels: a canvas of 300 by 300 at a scale of 2 would make it
    // 600 by 600, and a preview of 300 by 300 pixels would land at 150, 150. A null preview leaves
    // the icon transparent but of full size.
    QImage icon((QSizeF(previewCanvas()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    if (!preview.isNull()) {
        // Laid pixel for pixel on whole pixels, so that none of it is resampled.
        QImage pixels = preview;
        pixels.setDevicePixelRatio(1);
        const QSize room = icon.size() - pixels.size();
        QPainter(&icon).drawImage(QPoint(room.width() / 2, room.height() / 2), pixels);
    }
    // Set after drawing, since a painter on an image with a ratio counts in points, while the
    // offsets above are pixels.
    icon.setDevicePixelRatio(scale);
    return QPixmap::fromImage(icon);
}

WidgetGallery::WidgetGallery(const platform::WidgetPlugins& plugins, QWidget* parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
{
    setWindowTitle(tr("Add a Widget"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(previewCanvas());
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setSpacing(12);
    m_list->setWordWrap(true);
    platform::ViewEnvironment environment;
    environment.colorScheme
        = platform::SystemAppearance::isDark() ? platform::ColorScheme::Dark : platform::ColorScheme::Light;
    const QList<platform::UserClockPlace> places = userClockPlaces();
    for (const auto* provider : plugins.providers()) {
        const auto description = provider->widgetDescription();
        const auto* handler = plugins.intentsHandler(description.intentName);
        for (const auto family : description.supportedFamilies) {
            // The preview shows the widget with the user's own clocks where it can, else as it
            // starts, with the default configuration.
            const platform::IntentValues configuration
                = handler ? previewConfiguration(*handler, family, places) : platform::IntentValues();
            platform::TimelineEntry entry;
            // The entry is filled through a reference to a local and used right after, so the
            // provider has to call back before getSnapshot returns.
            provider->getSnapshot(configuration, { family, platform::WidgetMetrics::size(family), true },
                [&entry](const platform::TimelineEntry& snapshot) { entry = snapshot; });
            const QImage preview = platform::WidgetFrame::render(
                provider->view(entry, family), family, environment, devicePixelRatioF());
            auto* item = new QListWidgetItem(QIcon(previewIcon(preview, devicePixelRatioF())),
                description.displayName + QStringLiteral(" — ") + platform::WidgetMetrics::name(family),
                m_list);
            item->setToolTip(description.description);
            item->setData(kindRole, description.kind);
            item->setData(familyRole, int(family));
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    auto* add = buttons->addButton(tr("Add Widget"), QDialogButtonBox::AcceptRole);
    // Nothing can be added until an item is current; the connection below disables the button
    // again when the current item becomes null.
    add->setEnabled(false);
    connect(m_list, &QListWidget::currentItemChanged, add,
        [add](QListWidgetItem* item) { add->setEnabled(item); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Cancel ends in reject, so it emits no choice.
    connect(this, &QDialog::accepted, this, [this] {
        if (auto* item = m_list->currentItem())
            emit widgetChosen(
                item->data(kindRole).toString(), platform::WidgetFamily(item->data(familyRole).toInt()));
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Choose a widget and its size."), this));
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(820, 640);
}

} // namespace widgethost
