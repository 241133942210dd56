#pragma once

#include <QAbstractButton>
#include <QPointer>

class QMenu;

// The gear button of the main window: the kit's gear pictogram in the window's secondary label
// colour, opening its menu under itself on a click, Space or Return. A click leaves the keyboard
// where it was (the list, the search field), so the button never keeps a focus of its own after a
// menu choice; Tab still reaches it, and only then it draws a focus ring.
class ZVGearButton : public QAbstractButton {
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
    // Opens the menu at the button's bottom leading corner, 3 pixels lower.
    void showMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPointer<QMenu> m_menu;
};
