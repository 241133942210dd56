#pragma once

#include "platform/widgetkit/WidgetPlugins.h"

#include <QDialog>

class QListWidget;

namespace widgethost {

// Lists every widget in each of its sizes with a preview; the chosen one is added.
class WidgetGallery final : public QDialog {
    Q_OBJECT

public:
    explicit WidgetGallery(const platform::WidgetPlugins& plugins, QWidget* parent = nullptr);

signals:
    void widgetChosen(const QString& kind, platform::WidgetFamily family);

private:
    QListWidget* m_list;
};

} // namespace widgethost
