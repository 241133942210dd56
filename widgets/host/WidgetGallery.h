#pragma once

#include "platform/widgetkit/WidgetPlugins.h"

#include <QDialog>
#include <QImage>
#include <QPixmap>

class QListWidget;

namespace widgethost {

// Lists every widget in each of its sizes with a preview; the chosen one is added.
class WidgetGallery final : public QDialog {
    Q_OBJECT

public:
    explicit WidgetGallery(const platform::WidgetPlugins& plugins, QWidget* parent = nullptr);

    // What a widget shows in the gallery and starts with once added: its default configuration
    // with the given places (the user's world clocks) in its city lists, each as the city of its
    // time zone that the widget knows, as far as the size holds them.
    static platform::IntentValues previewConfiguration(const platform::IntentsHandler& handler,
        platform::WidgetFamily family, const QList<platform::UserClockPlace>& places);
    // The places of the user's world clocks in the main program, in the window's order, top row
    // first.
    static QList<platform::UserClockPlace> userClockPlaces();
    // A widget's preview (drawn at its size and the given device pixels per point) as the list's
    // icon: in the middle of a canvas as large as the largest widget, pixel for pixel. The list
    // shows every icon at the canvas's size and would stretch a smaller picture.
    static QPixmap previewIcon(const QImage& preview, double scale);

signals:
    void widgetChosen(const QString& kind, platform::WidgetFamily family);

private:
    QListWidget* m_list;
};

} // namespace widgethost
