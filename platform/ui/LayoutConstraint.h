#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace platform {

class View;

enum class LayoutAttribute {
    NotAnAttribute,
    Left,
    Right,
    Top,
    Bottom,
    Leading,
    Trailing,
    Width,
    Height,
    CenterX,
    CenterY
};

enum class LayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

// Priorities 1 to 1000; 1000 is required. The named levels are the ones views and controls use.
namespace LayoutPriority {
constexpr float Required = 1000.0f;
constexpr float DefaultHigh = 750.0f;
constexpr float DragThatCanResizeWindow = 510.0f;
constexpr float WindowSizeStayPut = 500.0f;
constexpr float DefaultLow = 250.0f;
constexpr float FittingSizeCompression = 50.0f;
} // namespace LayoutPriority

// One linear relation between two views' attributes:
//   first.attribute (relation) second.attribute x multiplier + constant
// With no second item the right side is the constant alone. Positions (edges and centres) are
// measured in the coordinate space of the nearest common ancestor, with y growing downwards as in
// every constraint whatever the views' flipping, so a multiplier scales the distance from that
// ancestor's leading or top edge. Leading and trailing follow the interface direction: in a
// right-to-left interface they are measured from the right edge leftwards.
// A constraint is owned by its first item (QObject parent); when active it is held by the common
// ancestor and takes part in that window's layout. Edits of the constant reach the solver in place.
class LayoutConstraint : public QObject {
    Q_OBJECT
    Q_PROPERTY(double constant READ constant WRITE setConstant NOTIFY constantChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(float priority READ priority WRITE setPriority)
public:
    LayoutConstraint(View* firstItem, LayoutAttribute firstAttribute, LayoutRelation relation,
        View* secondItem, LayoutAttribute secondAttribute, double multiplier, double constant);
    ~LayoutConstraint() override;

    // The usual factory; answers nullptr when the first item is missing.
    static LayoutConstraint* create(View* firstItem, LayoutAttribute firstAttribute, LayoutRelation relation,
        View* secondItem = nullptr, LayoutAttribute secondAttribute = LayoutAttribute::NotAnAttribute,
        double multiplier = 1.0, double constant = 0.0);

    View* firstItem() const { return m_first; }
    View* secondItem() const { return m_second; }
    LayoutAttribute firstAttribute() const { return m_firstAttribute; }
    LayoutAttribute secondAttribute() const { return m_secondAttribute; }
    LayoutRelation relation() const { return m_relation; }
    double multiplier() const { return m_multiplier; }

    double constant() const { return m_constant; }
    void setConstant(double constant);
    // As setConstant, answering false (and keeping the old constant) when the new one would make
    // the window's required constraints conflict; the layout engine logs the identifier. Unlike
    // setConstant, which in a tree not laid out yet leaves the check to the first pass, the
    // answer is known at once.
    bool editConstant(double constant);
    float priority() const { return m_priority; }
    // Values outside 1 to 1000 are clamped; changing an active constraint re-adds it to the solver.
    void setPriority(float priority);
    bool isActive() const { return m_active; }
    // Activation fails (and the constraint stays inactive) when the items share no ancestor view.
    void setActive(bool active);
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }

    // The view that holds the constraint while it is active.
    View* holder() const { return m_holder; }
    static void activate(const QList<LayoutConstraint*>& constraints);
    static void deactivate(const QList<LayoutConstraint*>& constraints);

signals:
    void constantChanged(double constant);
    void activeChanged(bool active);

private:
    friend class LayoutEngine;
    friend class View;
    bool changeConstant(double constant, bool mayWait);
    QPointer<View> m_first;
    QPointer<View> m_second;
    LayoutAttribute m_firstAttribute;
    LayoutAttribute m_secondAttribute;
    LayoutRelation m_relation;
    double m_multiplier;
    double m_constant;
    float m_priority = LayoutPriority::Required;
    bool m_active = false;
    QPointer<View> m_holder;
    QString m_identifier;
    // Solver bookkeeping, kept by the engine that holds the constraint.
    quint32 m_solverId = 0;
};

} // namespace platform
