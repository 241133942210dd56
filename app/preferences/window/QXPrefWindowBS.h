#pragma once

#include <QWidget>

// The settings window: a tool bar of panes with large icons and labels above the shown pane.
class QXPrefWindowBS : public QWidget {
    Q_OBJECT
public:
    // The platform's preference tool-bar style: large icons with labels.
    static constexpr int toolbarStyle = 2;

    explicit QXPrefWindowBS(QWidget* parent = nullptr);
    // The title the desktop's task list and window switcher show.
    static QString title();

signals:
    void windowWillClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape that no control used (no text being edited, no open list) closes the window.
    void keyPressEvent(QKeyEvent* event) override;
};
