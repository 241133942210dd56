#pragma once

#include "platform/ui/View.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace platform {

// One item of a touch bar: an identifier, the view the strip shows for it (owned by the item
// while the strip does not hold it), the label shown where the bar is customised, and how
// important it is to keep it when the strip is short of room.
class TouchBarItem : public QObject {
    Q_OBJECT
public:
    // The identifier of the space that shares the room left over between its neighbours.
    static constexpr const char* flexibleSpaceIdentifier = "platform.touchbar.item.flexibleSpace";

    static constexpr float visibilityPriorityLow = -1000;
    static constexpr float visibilityPriorityNormal = 0;
    static constexpr float visibilityPriorityHigh = 1000;

    explicit TouchBarItem(const QString& identifier, QObject* parent = nullptr);
    ~TouchBarItem() override;

    QString identifier() const { return m_identifier; }
    bool isFlexibleSpace() const { return m_identifier == QLatin1String(flexibleSpaceIdentifier); }

    View* view() const { return m_view; }
    // The item takes the view; a former view is deleted.
    void setView(View* view);

    QString customizationLabel() const { return m_customizationLabel; }
    void setCustomizationLabel(const QString& label) { m_customizationLabel = label; }
    float visibilityPriority() const { return m_visibilityPriority; }
    void setVisibilityPriority(float priority) { m_visibilityPriority = priority; }

private:
    QString m_identifier;
    QPointer<View> m_view;
    QString m_customizationLabel;
    float m_visibilityPriority = visibilityPriorityNormal;
};

} // namespace platform
