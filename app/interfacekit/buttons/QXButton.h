#pragma once

#include "app/interfacekit/views/QXViewLight.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <functional>

// Base of every push button, check box and icon button of the program. It draws itself (bezel,
// image and title) from the palette at each pass, tracks the mouse and the keyboard (Space and
// Return press it), and follows the refresh notices through the base view's hooks. Titles given
// by a screen are localisation keys until qxLocalization has run (awakeFromNib).
class QXButton : public QXViewLight {
    Q_OBJECT
public:
    enum class ButtonType { MomentaryPushIn, MomentaryChange, Switch, PushOnPushOff };
    enum StateValue { Off = 0, On = 1 };
    using Action = std::function<void(QXButton* sender)>;

    explicit QXButton(QWidget* parent = nullptr);
    ~QXButton() override;

    // Set-up: awakeFromNib stands for loading from an interface file (the title is then a key);
    // a button made in code is configured by its creator, who then calls initControl.
    virtual void awakeFromNib();
    virtual void qxLocalization();
    virtual void initControl();

    QString title() const { return m_title; }
    virtual void setTitle(const QString& title);
    // Check boxes re-apply their font when their value text changes.
    virtual void setStringValue(const QString& text) { setTitle(text); }
    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font);
    // An invalid colour means the label colour of the palette, asked at each drawing pass.
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color);
    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    bool isImageAfterTitle() const { return m_imageAfterTitle; }
    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }
    ButtonType buttonType() const { return m_type; }
    void setButtonType(ButtonType type) { m_type = type; }
    // The box a check box (a Switch) draws at the start of the reading direction, in its bounds.
    QRectF checkBoxFrame() const;
    bool isBordered() const { return m_bordered; }
    void setBordered(bool bordered);
    int state() const { return m_state; }
    virtual void setState(int state);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    bool isHovered() const { return m_hovered; }
    QString accessibilityHelp() const { return m_accessibilityHelp; }
    void setAccessibilityHelp(const QString& help);

    // Target and action; the events argument is kept for the callers' sake and not used.
    virtual void addTargetWithActionForControlEvents(QObject* target, Action action, unsigned events = 0);
    QObject* target() const { return m_target; }
    bool hasAction() const { return static_cast<bool>(m_action); }
    // Sends the action to the target (without a target set, the action runs alone).
    void sendAction();
    // A full click: highlight, state change for two-state types, action.
    virtual void performClick();

    // The stored visibility flag; it never hides the button.
    virtual bool qxIsVisible() const { return m_isVisible; }
    virtual void setIsVisible(bool visible);

    // Refresh hooks.
    void qxUINeedRefresh() override { }
    void qxUINeedRefreshDueToScreenDidUpdate() override { updateContentScale(); }
    virtual void updateContentScale() { }
    void qxUINeedRefreshDueToDynamicFont() override;

    void layout() override;
    QString qxDescription() const override { return m_title; }
    virtual QString accessibilityLabel() const { return qxDescription(); }
    virtual bool isAccessibilityElement() const { return true; }
    // Pushes the spoken label and help to the platform's accessibility.
    void updateAccessibility();

    bool isFlipped() const override { return true; }
    QSizeF intrinsicContentSize() const override;
    // Qt layouts size the button by its title and image, following the text size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The bezel colour the current state draws with (none when unbordered and not pressed).
    virtual QColor bezelColor() const;
    // A bordered push button that is on is filled with the accent, its title in the accent's text colour.
    bool isAccentFilled() const;
    // The colour the title is drawn in for the current state.
    QColor shownTitleColor() const;

signals:
    void stateChanged(int state);

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    virtual void drawBezel(QPainter& painter, const QRectF& rect);
    virtual void drawContent(QPainter& painter, const QRectF& rect);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Called when the enabled state changed.
    virtual void enabledDidChange() { setNeedsDisplay(); }
    // Runs the platform's own press tracking for a mouse-up (subclasses that track presses
    // themselves call it to finish).
    void platformMouseUp(QMouseEvent* event);
    // The text style the title is set in.
    virtual qint32 titleTextStyle() const { return 0; }
    bool m_pressTracking = false;

private:
    QString m_title;
    QFont m_titleFont;
    QColor m_titleColor;
    QImage m_image;
    bool m_imageAfterTitle = false;
    qint64 m_tag = 0;
    ButtonType m_type = ButtonType::MomentaryPushIn;
    bool m_bordered = true;
    int m_state = Off;
    bool m_highlighted = false;
    bool m_hovered = false;
    bool m_keyboardFocus = false; // focus that came from the keyboard shows a ring
    bool m_isVisible = false;
    bool m_controlInitialised = false;
    QString m_accessibilityHelp;
    QString m_nameFromLabel; // the accessible name the label last gave
    QPointer<QObject> m_target;
    Action m_action;
};
