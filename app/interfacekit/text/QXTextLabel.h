#pragma once

#include "app/interfacekit/text/QXAttributedString.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <optional>

// The label that complications, digital clock faces, calendar titles and event rows place in
// their views. It speaks the small interface of a text layer (setString, string, addTextLabelTo,
// removeFromSuperlayer) and picks one of three horizontal constraints from the placement flags
// of its complication. Mouse events pass through it; it is not an accessibility element.
class QXTextLabel : public platform::View {
    Q_OBJECT
public:
    explicit QXTextLabel(QWidget* parent = nullptr);
    ~QXTextLabel() override;

    // Text-layer interface.
    void addTextLabelTo(platform::View* view);
    // Nothing for no string, or for a string equal to the shown one (same text, colour, font).
    void setString(const std::optional<QXAttributedString>& string);
    const std::optional<QXAttributedString>& string() const { return m_cachedAttributedString; }
    void removeFromSuperlayer();
    void addAnimationForKey(const QVariant&, const QString&) { }
    QSizeF minimumBoundingSize() const { return intrinsicContentSize(); }
    void qxSetAlphaValue(double alpha) { setAlphaValue(alpha); }
    qint32 contentsGravity() const { return m_contentsGravity; }
    void setContentsGravity(qint32 gravity);
    bool isExistingStringSame(const QXAttributedString& string) const;

    // Placement flags.
    bool isComplicationForHorizontalView() const { return m_isComplicationForHorizontalView; }
    void setIsComplicationForHorizontalView(bool value);
    bool isMapPin() const { return m_isMapPin; }
    void setIsMapPin(bool value);
    bool isComplicationLocatedInTouchBar() const { return m_isComplicationLocatedInTouchBar; }
    void setIsComplicationLocatedInTouchBar(bool value);
    bool isComplicationOnLeftSide() const { return m_isComplicationOnLeftSide; }
    void setIsComplicationOnLeftSide(bool value);
    bool isInMeetingPlanner() const { return m_isInMeetingPlanner; }
    void setIsInMeetingPlanner(bool value) { m_isInMeetingPlanner = value; }
    bool isTestHorizontalWorldClock() const { return m_isTestHorizontalWorldClock; }
    void setIsTestHorizontalWorldClock(bool value);
    qint64 windowColor() const { return m_windowColor; }
    void setWindowColor(qint64 value) { m_windowColor = value; }
    bool isOnLeftSideIncludingInterface() const;
    void updateActiveConstraints();

    // Constraint sets, called by the owner after addTextLabelTo.
    void addBasicConstraints();
    void addCompressHugging();
    void addBasicEventsListConstraints();
    void addBasicEventsListConstraintsTop();
    void addConstraintForPanel();
    void addConstraintForMenubar();
    void updatePanelLeading(float value);
    void updateCenterX(float value);
    void qxLayoutSubTreeIfNeeded() { layoutSubtreeIfNeeded(); }

    platform::LayoutConstraint* leadingContraint() const { return m_leading; }
    platform::LayoutConstraint* trailingContraint() const { return m_trailing; }
    platform::LayoutConstraint* centerContraint() const { return m_center; }
    platform::LayoutConstraint* verticalContraint() const { return m_vertical; }

    QSizeF intrinsicContentSize() const override;

    // A view whose labels may shrink their text to fit its width carries this property (true):
    // at a text size above the default one such a label draws a text too wide for it smaller,
    // down to the size the default text size gives, before it cuts the text short.
    static constexpr const char* shrinksTextToDefaultSizeProperty = "qxShrinksTextToDefaultSize";
    // The scale the text is drawn at (1 unless it shrinks to fit), and whether it is still cut short.
    double shownTextScale() const;
    bool isTextCut() const;

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;

private:
    void createHorizontalConstraints();
    void keep(platform::LayoutConstraint* constraint);

    bool m_isComplicationForHorizontalView = false;
    bool m_isMapPin = false;
    bool m_isComplicationLocatedInTouchBar = false;
    bool m_isComplicationOnLeftSide = false;
    bool m_isInMeetingPlanner = false;
    bool m_isTestHorizontalWorldClock = false;
    qint32 m_contentsGravity = 0;
    qint64 m_windowColor = 0;
    QPointer<platform::LayoutConstraint> m_leading;
    QPointer<platform::LayoutConstraint> m_trailing;
    QPointer<platform::LayoutConstraint> m_center;
    QPointer<platform::LayoutConstraint> m_vertical;
    QList<QPointer<platform::LayoutConstraint>> m_held;
    std::optional<QXAttributedString> m_cachedAttributedString;
    mutable std::optional<QSizeF> m_measured;
};
