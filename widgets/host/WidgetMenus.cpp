#include "widgets/host/WidgetMenus.h"

#include "platform/widgetkit/WidgetFrame.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <cmath>

namespace widgethost {

void WidgetMenus::applyScheme(QWidget* dialogOrMenu, platform::ColorScheme scheme)
{
    if (!dialogOrMenu)
        return;
    const QPalette colours = platform::WidgetFrame::hostPalette(scheme);
    dialogOrMenu->setPalette(colours);
    // A combo box's list opens in a window of its own, which the dialog's colours do not reach.
    for (QComboBox* combo : dialogOrMenu->findChildren<QComboBox*>()) {
        combo->view()->setPalette(colours);
        combo->view()->window()->setPalette(colours);
    }
}

void WidgetMenus::prepare(QMenu* menu, platform::ColorScheme scheme)
{
    if (!menu)
        return;
    applyScheme(menu, scheme);
    menu->setMinimumWidth(wholeLabelsWidth(menu));
}

int WidgetMenus::wholeLabelsWidth(const QMenu* menu)
{
    // The style sizes items with the menu's font, but draws them with that font set to the point
    // size the font resolved to, which is larger on screens whose resolution is not the one the
    // font was given for (100 dpi, where 9 points resolve to 12); it then elides whatever no
    // longer fits. The menu grows by the difference for its widest label.
    QFont drawn = menu->font();
    drawn.setPointSizeF(QFontInfo(drawn).pointSizeF());
    const QFontMetricsF drawnMetrics(drawn);
    const QFontMetricsF laidOutMetrics(menu->font());
    double missing = 0;
    for (const QAction* action : menu->actions()) {
        const QString label = action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        missing = std::max(missing, drawnMetrics.horizontalAdvance(label) - laidOutMetrics.horizontalAdvance(label));
    }
    return menu->sizeHint().width() + int(std::ceil(missing)) + 2;
}

} // namespace widgethost
