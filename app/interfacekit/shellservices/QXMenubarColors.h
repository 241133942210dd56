#pragma once

#include <QColor>
#include <QObject>

// The menu-bar colour holder as the interface kit sees it: the colour of menu-bar texts, the
// refresh on system colour changes and the rule that lets the window colour follow the system
// theme. The shell installs its own holder with setSharedInstance; the least form here keeps the
// same rules with the desktop's appearance as the only source.
class QXMenubarColors : public QObject {
    Q_OBJECT
public:
    static constexpr const char* menubarColorName = "bsmenubarcolor";
    static constexpr const char* themeChangedNotice = "AppleInterfaceThemeChangedNotification";
    static constexpr const char* needRefreshDueToColorNotice = "QXUINeedRefreshDueToColor";

    static QXMenubarColors& sharedInstance();
    static void setSharedInstance(QXMenubarColors* colors);

    // The colour of menu-bar texts: white on a dark desktop, near-black on a light one.
    virtual QColor qxStatusLabelColor() const;
    // Tells every base view that the system colours changed.
    virtual void systemColorsDidChanged();
    // Applies the window-colour rule now and from then on whenever the theme changes.
    virtual void startObserving();
    // The desktop's theme changed (called by the shell, which watches it).
    virtual void themeDidChange();

protected:
    // With "window colour as menu bar" on, the window colour becomes 0 on a dark desktop and 1 on
    // a light one.
    void applyWindowColorAsMenubar();
    bool m_observing = false;
};
