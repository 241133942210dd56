#pragma once

#include <QColor>
#include <QObject>

// The one place that gives the menu-bar modules their drawing colour and follows the desktop's
// appearance for them: it records whether the desktop is dark, asks every module to redraw when the
// theme changes, lets the window colour follow the menu bar when the user chose so, and turns a
// change of the system colours into the program's colour-refresh notice. The shell installs its own
// holder with setSharedInstance when it needs to; tests may replace it the same way.
class QXMenubarColors : public QObject {
    Q_OBJECT
public:
    static constexpr const char* menubarColorName = "bsmenubarcolor";
    static constexpr const char* themeChangedNotice = "AppleInterfaceThemeChangedNotification";
    static constexpr const char* colorPreferencesChangedNotice = "AppleColorPreferencesChangedNotification";

    static QXMenubarColors& sharedInstance();
    static void setSharedInstance(QXMenubarColors* colors);

    // The menu-bar colour ("bsmenubarcolor"): white on a dark desktop, near-black on a light one.
    virtual QColor qxStatusLabelColor() const;
    QColor qxStatusLabelColor(bool highlighted) const;
    QColor qxMenuBarLabelColor() const { return qxStatusLabelColor(); }
    QColor qxSecondaryStatusLabelColor(bool highlighted) const
    {
        return withAlpha(qxStatusLabelColor(highlighted), 0.9);
    }
    QColor qxSecondaryStatusLabelColor() const
    {
        return qxSecondaryStatusLabelColor(m_isMenubarItemHighlighted);
    }
    QColor qxTertiaryStatusLabelColor(bool highlighted) const
    {
        return withAlpha(qxStatusLabelColor(highlighted), 0.8);
    }
    QColor qxTertiaryStatusLabelColor() const
    {
        return qxTertiaryStatusLabelColor(m_isMenubarItemHighlighted);
    }
    QColor qxQuarternaryStatusLabelColor(bool highlighted) const
    {
        return withAlpha(qxStatusLabelColor(highlighted), 0.7);
    }
    QColor qxQuarternaryStatusLabelColor() const
    {
        return qxQuarternaryStatusLabelColor(m_isMenubarItemHighlighted);
    }
    QColor qxQuinaryStatusLabelColor(bool highlighted) const
    {
        return withAlpha(qxStatusLabelColor(highlighted), 0.6);
    }
    QColor qxQuinaryStatusLabelColor() const { return qxQuinaryStatusLabelColor(m_isMenubarItemHighlighted); }
    QColor qxInvStatusLabelColor(bool) const { return withAlpha(QColor(255, 255, 255), 0.98); }
    QColor qxInvMenuBarLabelColor() const { return qxInvStatusLabelColor(m_isMenubarItemHighlighted); }
    QColor qxInvSecondaryStatusLabelColor(bool highlighted) const
    {
        return withAlpha(qxInvStatusLabelColor(highlighted), 0.9);
    }
    QColor qxInvTertiaryStatusLabelColor(bool highlighted) const
    {
        return withAlpha(qxInvStatusLabelColor(highlighted), 0.8);
    }
    QColor qxInvQuarternaryStatusLabelColor(bool highlighted) const
    {
        return withAlpha(qxInvStatusLabelColor(highlighted), 0.7);
    }
    QColor qxInvQuinaryStatusLabelColor(bool highlighted) const
    {
        return withAlpha(qxInvStatusLabelColor(highlighted), 0.6);
    }
    static QColor qxRedStatusColor() { return QColor(252, 61, 57); }

    bool isSystemDarkTheme() const { return m_isSystemDarkTheme; }
    void setIsSystemDarkTheme(bool dark) { m_isSystemDarkTheme = dark; }
    // Set by the status item; no colour depends on it.
    bool isMenubarItemHighlighted() const { return m_isMenubarItemHighlighted; }
    void setIsMenubarItemHighlighted(bool highlighted) { m_isMenubarItemHighlighted = highlighted; }

    // Tells every base view that the system colours changed.
    virtual void systemColorsDidChanged();
    // Applies the appearance now and from then on whenever the theme changes.
    virtual void startObserving();
    // The desktop's theme changed (called by the shell, which watches it).
    virtual void themeDidChange();
    // Records the appearance, applies the window-colour rule and asks every module to redraw.
    void darkModeChangedAfterDelay();

protected:
    // With "window colour as menu bar" on, the window colour becomes 0 on a dark desktop and 1 on
    // a light one.
    void applyWindowColorAsMenubar();
    void updatePreferenceIfNeeded() { applyWindowColorAsMenubar(); }
    static QColor withAlpha(QColor color, double alpha)
    {
        color.setAlphaF(float(alpha));
        return color;
    }
    bool m_observing = false;
    bool m_isSystemDarkTheme = false;
    bool m_isMenubarItemHighlighted = false;
};
