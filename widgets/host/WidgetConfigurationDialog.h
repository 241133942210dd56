#pragma once

#include "platform/widgetkit/IntentsHandler.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QListWidget;

namespace widgethost {

// Edits a widget's configuration from its intent's parameters: a list of chosen objects with
// the handler's options for each object list (no more than the size allows, each object once),
// a menu of the handler's options for a list that holds one object, a menu of cases for each
// enumeration.
class WidgetConfigurationDialog final : public QDialog {
    Q_OBJECT

public:
    WidgetConfigurationDialog(const platform::IntentsHandler& handler, const platform::IntentValues& values,
        platform::WidgetFamily family, QWidget* parent = nullptr);
    platform::IntentValues values() const;

    // The title of an enumeration's "not set" case, which the menus leave out.
    static constexpr const char* unknownCaseTitle = "Unknown";

private:
    const platform::IntentsHandler& m_handler;
    platform::IntentValues m_values;
    platform::WidgetFamily m_family;
    QHash<QString, QComboBox*> m_enumerations;
    QHash<QString, QComboBox*> m_singleObjects;
    QHash<QString, QListWidget*> m_lists;
};

} // namespace widgethost
