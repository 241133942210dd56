/*
 * Builds a menu whose entries are addressed by an `Item` value and wires commands to callbacks
 * supplied later. The constructor fixes the order of the entries. Commands made by addCommand()
 * start disabled, and setCommandHandler() stores a callback in `m_handlers` and enables the
 * matching action.
 */
#include "app/shell/window/ZVApplicationMenu.h"

#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"

ZVApplicationMenu::ZVApplicationMenu(ZVMainMenuModel* model, Form form, QWidget* parent)
    : ZVMainMenuItems(model, parent)
{
    setTitle(QStringLiteral("Zonavia"));
    if (form == Form::StatusItem) {
        addCommand(OpenWindow)->setText(QXMessagesObject::QXLocalizeString(QStringLiteral("Open Zonavia")));
        addSeparator();
    }
    QAction* remove = addPanelItems();
    addCommand(ToggleCalendar);
    addSeparator();
    addCommand(GoToToday);
    addCommand(GoToDate);
    addCommand(ResetMeetingPlanner);
    addCommand(CopyFormat)->setText(QXMessagesObject::QXLocalizeString(QStringLiteral("Copy")));
    addSeparator();
    addTakeABreakItem();
    addCommand(ResetTakeABreak);
    addSeparator();
    addCommand(Preferences)->setShortcut(QKeySequence::Preferences);
    addFloatOnTopItem();
    addSeparator();
    addCommand(KeyboardShortcuts)
        ->setText(QXMessagesObject::QXLocalizeString(QStringLiteral("Keyboard Shortcuts")));
    addCommand(WhatsNew)->setText(QXMessagesObject::QXLocalizeString(QStringLiteral("What's New")));
    addCommand(Credits)->setText(QXMessagesObject::QXLocalizeString(QStringLiteral("Credits")));
    addCommand(About)->setText(QXMessagesObject::QXLocalizeString(QStringLiteral("About Zonavia")));
    addCommand(Quit)->setShortcut(QKeySequence::Quit);

    // Runs last, once the entries exist, and gets the action that addPanelItems() returned.
    followModel(remove);
}

// The handler is looked up when the action fires, not when it is made, so one installed or
// replaced later takes effect without reconnecting.
QAction* ZVApplicationMenu::addCommand(Item item)
{
    QAction* action = addAction(QString());
    action->setData(int(item));
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, item] {
        const auto handler = m_handlers.value(int(item));
        if (handler)
            handler();
    });
    return action;
}

void ZVApplicationMenu::setCommandHandler(Item item, std::function<void()> handler)
{
    QAction* action = actionFor(item);
    if (!action)
        return;
    // The test must come before the move below, which leaves `handler` in an unspecified state. An
    // empty handler disables the command again.
    action->setEnabled(bool(handler));
    m_handlers.insert(int(item), std::move(handler));
}
