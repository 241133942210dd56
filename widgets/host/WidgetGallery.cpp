#include "widgets/host/WidgetGallery.h"

#include "platform/core/PreferencesSuite.h"
#include "platform/core/SystemAppearance.h"
#include "platform/widgetkit/IntentValuesRules.h"
#include "platform/widgetkit/WidgetFrame.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace widgethost {

namespace {
constexpr int kindRole = Qt::UserRole;
constexpr int familyRole = Qt::UserRole + 1;
} // namespace

QStringList WidgetGallery::userClockCities()
{
    auto suite = platform::PreferencesSuite::groupSuite();
    const QVariantMap clocks = suite->value(QStringLiteral("worldClocks")).toMap();
    QStringList cities;
    for (const auto& identifier :
        suite->value(QStringLiteral("com.korvane.combinedwindow.worldclocksordering")).toList()) {
        const QString city
            = clocks.value(identifier.toString()).toMap().value(QStringLiteral("City")).toString();
        if (!city.isEmpty() && !cities.contains(city))
            cities.append(city);
    }
    return cities;
}

platform::IntentValues WidgetGallery::previewConfiguration(
    const platform::IntentsHandler& handler, platform::WidgetFamily family, const QStringList& cities)
{
    platform::IntentValues configuration = platform::IntentValuesRules::defaultValues(handler, family);
    if (cities.isEmpty())
        return configuration;
    for (const auto& parameter : handler.parameters()) {
        if (parameter.kind != platform::IntentParameter::Kind::ObjectList)
            continue;
        // An option named "City, Country" stands for the user's clock of that city.
        QList<platform::IntentObject> options;
        handler.provideOptions(parameter.name, configuration,
            [&options](const QList<platform::IntentObject>& objects, const QString&) { options = objects; });
        const int maximum = handler.maximumCount(parameter.name, family);
        QVariantList chosen;
        for (const QString& city : cities) {
            if (maximum >= 0 && chosen.size() >= maximum)
                break;
            const QString prefix = city + QStringLiteral(", ");
            const auto match
                = std::find_if(options.begin(), options.end(), [&](const platform::IntentObject& o) {
                      return o.identifier == city || o.identifier.startsWith(prefix);
                  });
            if (match != options.end())
                chosen.append(match->toVariant());
        }
        if (!chosen.isEmpty())
            configuration.insert(parameter.name, chosen);
    }
    return platform::IntentValuesRules::normalized(handler, configuration, family);
}

WidgetGallery::WidgetGallery(const platform::WidgetPlugins& plugins, QWidget* parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
{
    setWindowTitle(tr("Add a Widget"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(240, 240));
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setSpacing(12);
    m_list->setWordWrap(true);
    platform::ViewEnvironment environment;
    environment.colorScheme
        = platform::SystemAppearance::isDark() ? platform::ColorScheme::Dark : platform::ColorScheme::Light;
    const QStringList cities = userClockCities();
    for (const auto* provider : plugins.providers()) {
        const auto description = provider->widgetDescription();
        const auto* handler = plugins.intentsHandler(description.intentName);
        for (const auto family : description.supportedFamilies) {
            // The preview shows the widget with the user's own clocks where it can, else as it
            // starts, with the default configuration.
            const platform::IntentValues configuration
                = handler ? previewConfiguration(*handler, family, cities) : platform::IntentValues();
            platform::TimelineEntry entry;
            provider->getSnapshot(configuration, { family, platform::WidgetMetrics::size(family), true },
                [&entry](const platform::TimelineEntry& snapshot) { entry = snapshot; });
            const QImage preview = platform::WidgetFrame::render(
                provider->view(entry, family), family, environment, devicePixelRatioF());
            auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(preview)),
                description.displayName + QStringLiteral(" — ") + platform::WidgetMetrics::name(family),
                m_list);
            item->setToolTip(description.description);
            item->setData(kindRole, description.kind);
            item->setData(familyRole, int(family));
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    auto* add = buttons->addButton(tr("Add Widget"), QDialogButtonBox::AcceptRole);
    add->setEnabled(false);
    connect(m_list, &QListWidget::currentItemChanged, add,
        [add](QListWidgetItem* item) { add->setEnabled(item); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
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
