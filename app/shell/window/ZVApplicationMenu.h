#pragma once

#include "app/shell/window/ZVMainMenuItems.h"

#include <QHash>
#include <functional>

class ZVMainMenuModel;

// The application menu: the gear menu's panel, delete-mode, take-a-break, settings and floating
// items again (same titles, same two-way check marks), plus the commands that have no gear twin:
// go to today or a date, the resets, copy, the information pages, About and Quit. The main window
// shows it as its menu bar in the decorated modes and the status item offers it to the panel, there
// with a first item that opens the window. A command is enabled once something carries it out.
class ZVApplicationMenu : public ZVMainMenuItems {
    Q_OBJECT
public:
    enum class Form { MenuBar, StatusItem };

    explicit ZVApplicationMenu(ZVMainMenuModel* model, Form form = Form::MenuBar, QWidget* parent = nullptr);

    // What a command does; a command without a handler stays disabled.
    void setCommandHandler(Item item, std::function<void()> handler);

private:
    QAction* addCommand(Item item);

    QHash<int, std::function<void()>> m_handlers;
};
