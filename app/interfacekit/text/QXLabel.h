#pragma once

#include "app/interfacekit/fonts/QXDynamicFontCommon.h"
#include "app/interfacekit/text/QXAttributedString.h"
#include "platform/ui/View.h"

#include <optional>

// The label of settings panes and panels: translates its own text, restyles it in the interface
// font of its style at every text-size change, and speaks a dimmed state to accessibility.
// Owners that make one in code give it its font (QWidget::setFont) and text, then call initControl.
class QXLabel : public platform::View {
    Q_OBJECT
public:
    static constexpr const char* dimmedKey = "dimmed";

    explicit QXLabel(QWidget* parent = nullptr);
    ~QXLabel() override;

    // Set-up as after loading from an interface file: translation, then initControl.
    void awakeFromNib();
    virtual void qxLocalization();
    virtual void initControl();
    virtual void qxUINeedRefreshDueToDynamicFont();
    virtual void qxUINeedRefresh() { }

    QString stringValue() const { return m_text; }
    void setStringValue(const QString& text);
    const std::optional<QXAttributedString>& attributedStringValue() const { return m_attributed; }
    void setAttributedStringValue(const std::optional<QXAttributedString>& text);
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void qxSetAlphaValue(double alpha) { setAlphaValue(alpha); }
    double qxAlphaValue() const { return alphaValue(); }
    float estimatedMinimumHeight() const { return m_estimatedMinimumHeight; }
    QXFontTextStyle originalNibFontStyle() const { return m_originalNibFontStyle; }
    bool isInitComplete() const { return m_isInitComplete; }
    bool isHiddenFromAccessibility() const { return m_isHiddenFromAccessibility; }
    void setIsHiddenFromAccessibility(bool hidden);

    // What accessibility reads: the text, with ", dimmed" when disabled; empty when hidden.
    QString accessibilityLabel() const;
    bool isAccessibilityElement() const { return !m_isHiddenFromAccessibility; }

    QSizeF intrinsicContentSize() const override;
    // Qt layouts size the label by its text, so it grows and shrinks with the text size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void updateAccessibility();
    void setPlainText(const QString& text) { m_text = text; }
    QXAttributedString plainString() const;

private:
    QString m_text;
    std::optional<QXAttributedString> m_attributed;
    QXFontTextStyle m_originalNibFontStyle = 0;
    float m_estimatedMinimumHeight = 0;
    bool m_isInitComplete = false;
    bool m_isHiddenFromAccessibility = false;
    bool m_enabled = true;
};

// A label whose text follows the window colour at the quaternary rung of the label ladder.
class QXBCLabel : public QXLabel {
    Q_OBJECT
    Q_PROPERTY(qint64 windowColor READ windowColor WRITE setWindowColor NOTIFY windowColorChanged)
public:
    explicit QXBCLabel(QWidget* parent = nullptr);
    ~QXBCLabel() override;

    void initControl() override;
    void qxUINeedRefresh() override;
    qint64 windowColor() const { return m_windowColor; }
    void setWindowColor(qint64 windowColor);
    void setString(const std::optional<QXAttributedString>& text) { setAttributedStringValue(text); }
    const std::optional<QXAttributedString>& string() const { return attributedStringValue(); }

signals:
    void windowColorChanged(qint64 windowColor);

private:
    qint64 m_windowColor = 0;
    bool m_bound = false;
};

// Labels whose interface text is a title: translated and followed by the translated colon.
class QXLabelTitle : public QXLabel {
    Q_OBJECT
public:
    using QXLabel::QXLabel;
    void qxLocalization() override;
};

class QXBCLabelTitle : public QXBCLabel {
    Q_OBJECT
public:
    using QXBCLabel::QXBCLabel;
    void qxLocalization() override;
};
