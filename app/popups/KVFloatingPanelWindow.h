#pragma once

#include <QWidget>

// The window of a pop-up: frameless, transparent outside its drawn body, a tool window of the
// main window so that it stays above it and goes with it. Escape, and Return with Shift, close the
// pop-up at once; Return alone is swallowed so that it never reaches the main window.
class KVFloatingPanelWindow : public QWidget {
    Q_OBJECT
public:
    explicit KVFloatingPanelWindow(QWidget* parent = nullptr);

    bool canBecomeKeyWindow() const { return true; }
    bool canBecomeMainWindow() const { return false; }
    bool isExcludedFromWindowsMenu() const { return true; }
    void cancelOperation();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
