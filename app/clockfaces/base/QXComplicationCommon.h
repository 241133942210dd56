#pragma once

#include "app/clockfaces/base/QXComplicationCommonNoTextLayer.h"
#include "app/interfacekit/text/QXAttributedString.h"

#include <QPointer>
#include <optional>

#include "app/interfacekit/text/QXTextLabel.h"

// A complication that shows one line of text in one label, drawn with the small complication
// attributes unless the subclass chooses others.
class QXComplicationCommon : public QXComplicationCommonNoTextLayer {
    Q_OBJECT
public:
    explicit QXComplicationCommon(QWidget* parent = nullptr);
    ~QXComplicationCommon() override;

    QXTextLabel* textLabel() const { return m_textLabel; }
    const std::optional<QXTextAttributes>& cachedAttributes() const { return m_cachedAttributes; }

    void setIsComplicationForHorizontalView(bool value) override;
    void setIsComplicationOnLeftSide(bool value) override;
    void setIsMapPin(bool value) override;
    void setIsInMeetingPlanner(bool value) override;
    void setIsComplicationLocatedInTouchBar(bool value) override;
    void setIsTestHorizontalWorldClock(bool value) override;

    void removeCustomControl() override;
    QSizeF minimumBoundingSize() const override;
    QString qxDescription() const override { return qxStringValue(); }

    void refreshAttributes() override;
    void refreshLayer() override;
    void resizeSubLayer() override;
    // Lets a subclass move its own sublayers along with a resize.
    virtual void addExternalAnimDuringBoundsChangeWithAnim() { }

protected:
    void setCachedAttributes(const std::optional<QXTextAttributes>& attributes)
    {
        m_cachedAttributes = attributes;
    }

private:
    QPointer<QXTextLabel> m_textLabel;
    std::optional<QXTextAttributes> m_cachedAttributes;
};
