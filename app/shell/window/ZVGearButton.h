#pragma once

#include "app/interfacekit/buttons/QXButtonMembers.h"

#include <QPointer>

class QMenu;

// The more-options button of the main window: the kit's button with the "more" pictogram in the
// window colour's secondary label colour, 0.7 opaque while its window is the active one and 0.4
// otherwise, opening its menu under itself on a click, Space or Return. A click leaves the
// keyboard where it was (the list, the search field), so the button never keeps a focus of its
// own after a menu choice; Tab still reaches it, and only then it draws a focus ring.
class ZVGearButton : public QXGearPrefButton {
    Q_OBJECT
public:
    static constexpr int kSide = 22;
    static constexpr int kTop = 4;
    // The strip along the window's top that holds the button, so that nothing of the content
    // (a row's time, its delete button) lies under it.
    static constexpr int kStripHeight = kTop + kSide + 2;

    explicit ZVGearButton(QMenu* menu, QWidget* parent = nullptr);

    QMenu* menu() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Opens the menu at the button's bottom leading corner, 3 pixels lower.
    void showMenu();
    // Pressed (lit by the pointer or the keyboard).
    bool isDown() const { return isHighlighted(); }
    // The window has one button for both layouts, so it is always the one spoken.
    bool isAccessibilityElement() const override { return true; }

protected:
    void changeEvent(QEvent* event) override;
    // Space and Return open the menu.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QMenu> m_menu;
};
