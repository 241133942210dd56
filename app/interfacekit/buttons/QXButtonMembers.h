#pragma once

#include "app/interfacekit/buttons/QXButton.h"
#include "app/interfacekit/buttons/QXButtonLayers.h"

#include <QPointer>

namespace platform {
class ShapeLayer;
}

// The members of the button family, each differing from its base in one look or behaviour.

// A check box following the window colour; its title keeps the text style its interface file
// gave it.
class QXBCCheckBox : public QXButton {
    Q_OBJECT
    Q_PROPERTY(qint64 windowColor READ windowColor WRITE setWindowColor)
    // The integer a settings model stores (0 off, 1 on), for bindings.
    Q_PROPERTY(qint64 value READ value WRITE setValue NOTIFY valueChanged)
public:
    explicit QXBCCheckBox(QWidget* parent = nullptr);
    ~QXBCCheckBox() override;
    qint64 value() const;
    void setValue(qint64 value);
    void performClick() override;
    void initControl() override;
    qint64 windowColor() const { return m_windowColor; }
    void setWindowColor(qint64 windowColor);
    qint32 originalNibFontStyle() const { return m_originalNibFontStyle; }
    // The platform's vibrant dark appearance (true) or vibrant light one.
    bool isVibrantDark() const { return m_vibrantDark; }
    void qxUINeedRefresh() override;
    void qxUINeedRefreshDueToDynamicFont() override;
    void setStringValue(const QString& text) override;

signals:
    void valueChanged(qint64 value);

protected:
    qint32 titleTextStyle() const override { return m_originalNibFontStyle; }

private:
    qint64 m_windowColor = 0;
    qint32 m_originalNibFontStyle = 0;
    bool m_vibrantDark = false;
    bool m_bound = false;
};

// A check box that can speak its localised help text instead of its title.
class QXButtonCheckBox : public QXBCCheckBox {
    Q_OBJECT
public:
    using QXBCCheckBox::QXBCCheckBox;
    bool isAccessibilitySpecialLabel() const { return m_special; }
    void setIsAccessibilitySpecialLabel(bool special);
    QString accessibilityLabel() const override;

private:
    bool m_special = false;
};

// A two-state button that is its own target; subclasses fill in the two hooks.
class QXButtonOnOFF : public QXButton {
    Q_OBJECT
public:
    explicit QXButtonOnOFF(QWidget* parent = nullptr);
    void awakeFromNib() override;
    virtual void changeState(QXButton*) { }
    virtual void completeInit() { }
};

// Speaks its accessibility help text as it stands.
class QXButtonAccessibilityBackup : public QXButton {
    Q_OBJECT
public:
    using QXButton::QXButton;
    QString accessibilityLabel() const override { return accessibilityHelp(); }
};

// A button whose localised title ends with an ellipsis.
class QXButtonTitle : public QXButton {
    Q_OBJECT
public:
    using QXButton::QXButton;
    void qxLocalization() override;
};

// The tinted Done / Cancel button; pressed feedback and accessibility follow its visibility flag.
class QXCancelButton : public QXButton {
    Q_OBJECT
public:
    explicit QXCancelButton(QWidget* parent = nullptr);
    void qxUINeedRefreshDueToDynamicFont() override;
    void qxUINeedRefresh() override;
    void layout() override;
    bool isAccessibilityElement() const override { return qxIsVisible(); }
    // Stands in for the platform's "a mouse button is down" query.
    static void setMouseButtonDownForTesting(std::optional<bool> down);
};

// A button drawn by a shape layer filled with the secondary label colour.
class QXButtonWithShape : public QXButton {
    Q_OBJECT
    Q_PROPERTY(qint64 windowColor READ windowColor WRITE setWindowColor)
public:
    explicit QXButtonWithShape(QWidget* parent = nullptr);
    ~QXButtonWithShape() override;
    void awakeFromNib() override;
    virtual void initCustomControl();
    qint64 windowColor() const { return m_windowColor; }
    virtual void setWindowColor(qint64 windowColor);
    platform::ShapeLayer* shapeLayer() const { return m_shapeLayer; }
    void updateContentScale() override;
    void layout() override;
    virtual void resizeSublayers();
    // Binds the window colour as the check boxes do (awakeFromNib does it).
    void bindWindowColor();

protected:
    virtual platform::ShapeLayer* makeLayer();

private:
    qint64 m_windowColor = 0;
    platform::ShapeLayer* m_shapeLayer = nullptr;
    bool m_bound = false;
};

// A chevron button facing left or right, optionally large with an overlay background.
class QXArrowButtonView : public QXButtonWithShape {
    Q_OBJECT
public:
    using QXButtonWithShape::QXButtonWithShape;
    void initCustomControl() override;
    QXArrowButtonLayer* iconLayer() const { return m_iconLayer; }
    bool isFacingLeft() const { return m_isFacingLeft; }
    void setIsFacingLeft(bool facingLeft);
    bool isLargeButton() const { return m_isLargeButton; }
    void setIsLargeButton(bool large);
    void changeLayerColorLargeButton();
    void setWindowColor(qint64 windowColor) override;
    void resizeSublayers() override;

protected:
    QPointer<QXArrowButtonLayer> m_iconLayer;
    bool m_isFacingLeft = false;
    bool m_isLargeButton = false;
};

class QXRightArrowButton : public QXArrowButtonView {
    Q_OBJECT
public:
    using QXArrowButtonView::QXArrowButtonView;
    void initCustomControl() override;
    QString qxDescription() const override;
};

// The calendar's previous-arrow button.
class QXLeftArrowButton : public QXArrowButtonView {
    Q_OBJECT
public:
    using QXArrowButtonView::QXArrowButtonView;
    void initCustomControl() override;
    QString qxDescription() const override;
};

class QXRightArrowButtonLarge : public QXRightArrowButton {
    Q_OBJECT
public:
    using QXRightArrowButton::QXRightArrowButton;
    void initCustomControl() override;
};

class QXLeftArrowButtonLarge : public QXLeftArrowButton {
    Q_OBJECT
public:
    using QXLeftArrowButton::QXLeftArrowButton;
    void initCustomControl() override;
};

// The back button: its chevron sits at the start of the reading direction.
class QXBackButton : public QXArrowButtonView {
    Q_OBJECT
public:
    using QXArrowButtonView::QXArrowButtonView;
    void initCustomControl() override;
    void resizeSublayers() override;
    QString accessibilityLabel() const override;
};

// The more-options button: fainter outside the key window; an accessibility element only in the
// layout (compact 1, large 2) its tag names.
class QXGearPrefButton : public QXButtonWithShape {
    Q_OBJECT
public:
    explicit QXGearPrefButton(QWidget* parent = nullptr);
    ~QXGearPrefButton() override;
    void awakeFromNib() override;
    bool isKey() const { return m_isKey; }
    // What the window-key notices do for the button's own window.
    void windowKeyDidChange(bool isKey);
    void updateButtonLookAsPerWindowState();
    void layout() override;
    void qxlayout() override;
    QString qxDescription() const override;
    bool isAccessibilityElement() const override;

protected:
    platform::ShapeLayer* makeLayer() override;
    bool event(QEvent* event) override;

private:
    bool m_isKey = false;
    bool m_observing = false;
};
