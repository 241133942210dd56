#pragma once

#include <QPointer>
#include <QWidget>

class QXWebView;

// One information window: a bundled page in a text browser. It deletes itself when closed.
class QXWhatNewWindow : public QWidget {
    Q_OBJECT
public:
    explicit QXWhatNewWindow(QWidget* parent = nullptr);
    // Loads the page of the tag again (300 credits, 301 what is new, 302 keyboard shortcuts;
    // 400 and others leave the window empty) and gives the window the size of the tag.
    void setTag(int tag);
    // 700 by 600 for what is new and the keyboard shortcuts, 400 by 600 for any other tag.
    static QSize sizeForTag(int tag);
    // The window's own title: the page it shows, or the program's name for an empty one.
    static QString titleForTag(int tag);
    int tag() const { return m_tag; }
    QXWebView* webView() const { return m_webView; }

private:
    int m_tag = 0;
    QXWebView* m_webView; // child
};

// Opens the information windows, one per kind: a window still open is brought forward and its
// page reloaded; a closed one is gone and the next opening makes a new one. Main thread only.
class QXWhatNewControl {
public:
    static QXWhatNewControl& sharedInstance();
    // The window of the tag, or null for a tag without one (anything but 300, 301, 302, 400).
    QXWhatNewWindow* openPanelForTag(int tag);

private:
    QPointer<QXWhatNewWindow>* slotForTag(int tag);
    QPointer<QXWhatNewWindow> m_keyboard;
    QPointer<QXWhatNewWindow> m_whatNew;
    QPointer<QXWhatNewWindow> m_credits;
    QPointer<QXWhatNewWindow> m_newUser;
};
