#pragma once

class QMenu;

// Gives a menu (and its submenus) the window colour's dark or light look: the window colour's
// background, its label colour for the items, the tint for the chosen item. Menus that open over
// the program's windows call it before they show, so that a dark window never drops a light menu.
void qxApplyWindowColorMenuStyle(QMenu* menu);
