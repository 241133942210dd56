/*
 * Builds an edit form from an intent's parameters and reads it back as configuration values. The
 * constructor normalizes the given values for the size, then gives each parameter one row: a menu
 * for an enumeration, a menu for a list limited to one object, or an editable list otherwise. Each
 * control is filed under its parameter's name in one of three hashes, and values() walks these to
 * overwrite a copy of the starting values. The handler is held by reference, so it must outlive
 * the dialog.
 */
#include "widgets/host/WidgetConfigurationDialog.h"

#include "platform/widgetkit/IntentValuesRules.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace widgethost {

WidgetConfigurationDialog::WidgetConfigurationDialog(const platform::IntentsHandler& handler,
    const platform::IntentValues& values, platform::WidgetFamily family, QWidget* parent)
    : QDialog(parent)
    , m_handler(handler)
    , m_values(platform::IntentValuesRules::normalized(handler, values, family))
    , m_family(family)
{
    setWindowTitle(tr("Edit Widget"));
    auto* form = new QFormLayout;
    for (const auto& parameter : handler.parameters()) {
        if (parameter.kind == platform::IntentParameter::Kind::Enumeration) {
            auto* combo = new QComboBox(this);
            for (const auto& c : parameter.cases)
                // "Unknown" is the value of a setting never made: stored, read, never offered.
                if (c.title != QLatin1String(unknownCaseTitle))
                    combo->addItem(c.title, c.value);
            const int current = m_values.value(parameter.name, parameter.defaultValue).toInt();
            // findData gives -1 for a value the menu lacks, such as the case left out above; the
            // first entry is then selected.
            combo->setCurrentIndex(std::max(0, combo->findData(current)));
            m_enumerations.insert(parameter.name, combo);
            form->addRow(parameter.title, combo);
            continue;
        }
        // A negative maximum means no limit, and the limit can differ by size.
        const int maximum = handler.maximumCount(parameter.name, family);
        if (maximum == 1) {
            // A list that holds one object is one choice.
            auto* combo = new QComboBox(this);
            // The options must arrive before provideOptions returns: the search by display text
            // below works on the filled menu.
            handler.provideOptions(parameter.name, m_values,
                [combo](const QList<platform::IntentObject>& objects, const QString&) {
                    for (const auto& object : objects)
                        combo->addItem(object.displayString, object.toVariant());
                });
            // A widget saved without this choice shows the default one: so does the dialog, which
            // would otherwise offer, and keep on OK, its first choice.
            QList<platform::IntentObject> current;
            for (const auto& value : m_values.value(parameter.name).toList())
                current.append(platform::IntentObject::fromVariant(value));
            if (current.isEmpty())
                current = handler.defaultObjects(parameter.name, m_values);
            if (!current.isEmpty())
                combo->setCurrentIndex(std::max(0, combo->findText(current.first().displayString)));
            m_singleObjects.insert(parameter.name, combo);
            form->addRow(parameter.title, combo);
            continue;
        }
        auto* box = new QWidget(this);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        auto* list = new QListWidget(box);
        // Dragging reorders the rows, and values() reads them from top to bottom, so this order is
        // the one handed back.
        list->setDragDropMode(QAbstractItemView::InternalMove);
        for (const auto& value : m_values.value(parameter.name).toList()) {
            const auto object = platform::IntentObject::fromVariant(value);
            auto* item = new QListWidgetItem(object.displayString, list);
            // The whole object travels with the row, because values() reads this data and not the
            // text.
            item->setData(Qt::UserRole, object.toVariant());
        }
        auto* row = new QHBoxLayout;
        auto* options = new QComboBox(box);
        options->setEditable(true);
        // Text typed into the box can help to find an option but is not added as one, since the
        // options carry their object in the item data.
        options->setInsertPolicy(QComboBox::NoInsert);
        handler.provideOptions(parameter.name, m_values,
            [options](const QList<platform::IntentObject>& objects, const QString&) {
                for (const auto& object : objects)
                    options->addItem(object.displayString, object.toVariant());
            });
        auto* add = new QPushButton(tr("Add"), box);
        auto* remove = new QPushButton(tr("Remove"), box);
        // Captured by value, because the lambda is copied into the connections below and runs long
        // after the constructor. With a maximum of 3, Add is disabled once the third row is in.
        auto updateButtons = [list, add, remove, maximum] {
            add->setEnabled(maximum < 0 || list->count() < maximum);
            remove->setEnabled(list->currentItem());
        };
        connect(add, &QPushButton::clicked, box, [list, options, updateButtons] {
            if (options->currentIndex() < 0)
                return;
            // A city shows once in a widget.
            const QString identifier = platform::IntentObject::fromVariant(options->currentData()).identifier;
            // Compared by identifier and not by text; an object already listed is selected instead
            // of added.
            for (int i = 0; i < list->count(); ++i)
                if (platform::IntentObject::fromVariant(list->item(i)->data(Qt::UserRole)).identifier
                    == identifier) {
                    list->setCurrentRow(i);
                    return;
                }
            auto* item = new QListWidgetItem(options->currentText(), list);
            item->setData(Qt::UserRole, options->currentData());
            updateButtons();
        });
        connect(remove, &QPushButton::clicked, box, [list, updateButtons] {
            // Deleting a list item also takes it out of the list; with no current item this
            // deletes null, which does nothing.
            delete list->currentItem();
            updateButtons();
        });
        connect(list, &QListWidget::currentItemChanged, box, updateButtons);
        updateButtons();
        row->addWidget(options, 1);
        row->addWidget(add);
        row->addWidget(remove);
        column->addWidget(list);
        column->addLayout(row);
        if (maximum >= 0)
            column->addWidget(new QLabel(tr("This size shows up to %n.", nullptr, maximum), box));
        m_lists.insert(parameter.name, list);
        form->addRow(parameter.title, box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

platform::IntentValues WidgetConfigurationDialog::values() const
{
    // The starting values are the base, so a single choice whose menu stayed empty keeps what it
    // had. Normalizing at the end applies the handler's rules for the size to the edited values,
    // as the constructor did to the incoming ones.
    platform::IntentValues result = m_values;
    for (auto it = m_enumerations.begin(); it != m_enumerations.end(); ++it)
        result.insert(it.key(), it.value()->currentData().toInt());
    for (auto it = m_singleObjects.begin(); it != m_singleObjects.end(); ++it)
        if (it.value()->currentIndex() >= 0)
            result.insert(it.key(), QVariantList { it.value()->currentData() });
    for (auto it = m_lists.begin(); it != m_lists.end(); ++it) {
        QVariantList objects;
        for (int i = 0; i < it.value()->count(); ++i)
            objects.append(it.value()->item(i)->data(Qt::UserRole));
        // A list emptied by the user goes in as an empty list, so the old objects do not come back
        // from the base.
        result.insert(it.key(), objects);
    }
    return platform::IntentValuesRules::normalized(m_handler, result, m_family);
}

} // namespace widgethost
