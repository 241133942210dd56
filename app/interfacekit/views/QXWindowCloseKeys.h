#pragma once

class QWidget;

// The keys that close a window which holds no document (an information page, About): Escape and
// the desktop's Close shortcut (Ctrl+W), as in the settings window.
class QXWindowCloseKeys {
public:
    static void install(QWidget* window);
};
