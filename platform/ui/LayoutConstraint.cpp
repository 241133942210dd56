/*
 * Keeps a linear relation between view attributes and passes its changes to the layout engine of
 * the tree it lives in. Activation picks a holder view, lists the constraint there and adds it to
 * the engine of the holder's root view. While it is active, constant and priority changes go
 * through that holder to the engine; otherwise they are only stored until activation.
 */
#include "platform/ui/LayoutConstraint.h"

#include "platform/ui/LayoutEngine.h"
#include "platform/ui/View.h"

#include <QDebug>
#include <algorithm>
#include <utility>

namespace platform {

namespace {
View* commonAncestor(View* a, View* b)
{
    // The walk starts at a itself, so when b lies inside a the answer is a, not its superview.
    for (View* v = a; v; v = v->superview()) {
        if (b == v || b->isDescendantOf(v))
            return v;
    }
    return nullptr;
}
} // namespace

LayoutConstraint::LayoutConstraint(View* firstItem, LayoutAttribute firstAttribute, LayoutRelation relation,
    View* secondItem, LayoutAttribute secondAttribute, double multiplier, double constant)
    : QObject(firstItem)
    , m_first(firstItem)
    , m_second(secondAttribute == LayoutAttribute::NotAnAttribute ? nullptr : secondItem)
    , m_firstAttribute(firstAttribute)
    , m_secondAttribute(m_second ? secondAttribute : LayoutAttribute::NotAnAttribute)
    , m_relation(relation)
    , m_multiplier(multiplier)
    , m_constant(constant)
{
}

LayoutConstraint::~LayoutConstraint()
{
    if (m_active)
        setActive(false);
}

LayoutConstraint* LayoutConstraint::create(View* firstItem, LayoutAttribute firstAttribute,
    LayoutRelation relation, View* secondItem, LayoutAttribute secondAttribute, double multiplier,
    double constant)
{
    if (!firstItem)
        return nullptr;
    return new LayoutConstraint(
        firstItem, firstAttribute, relation, secondItem, secondAttribute, multiplier, constant);
}

void LayoutConstraint::setConstant(double constant)
{
    // The engine may queue this edit and refuse it later; unless edited again since, the constant
    // then reverts and constantChanged is emitted again.
    changeConstant(constant, true);
}

bool LayoutConstraint::editConstant(double constant)
{
    return changeConstant(constant, false);
}

bool LayoutConstraint::changeConstant(double constant, bool mayWait)
{
    if (constant == m_constant)
        return true;
    // Stored before the engine is asked, because updateConstant reads the new value from the
    // constraint; a refusal puts the old one back.
    const double previous = std::exchange(m_constant, constant);
    if (m_active && m_holder) {
        if (LayoutEngine* engine = m_holder->rootView()->existingLayoutEngine()) {
            if (!engine->updateConstant(this, previous, mayWait)) {
                m_constant = previous;
                return false;
            }
        }
    }
    emit constantChanged(constant);
    return true;
}

void LayoutConstraint::setPriority(float priority)
{
    priority = std::clamp(priority, 1.0f, LayoutPriority::Required);
    if (priority == m_priority)
        return;
    LayoutEngine* engine = (m_active && m_holder) ? m_holder->rootView()->existingLayoutEngine() : nullptr;
    // The engine ignores a constraint it already has and copies the priority on adding, so the
    // order is remove, store, add.
    if (engine)
        engine->removeConstraint(this);
    m_priority = priority;
    if (engine)
        engine->addConstraint(this);
}

void LayoutConstraint::setActive(bool active)
{
    if (active == m_active)
        return;
    if (active) {
        if (!m_first)
            return;
        // With one item, as in width = 200, the view holds its own constraint.
        View* holder = m_second ? commonAncestor(m_first, m_second) : m_first.data();
        if (!holder) {
            qWarning() << "LayoutConstraint: the items share no ancestor; the constraint stays inactive"
                       << m_first << m_second;
            return;
        }
        // The holder must be set before addConstraint, which measures two-item positions in its
        // coordinates.
        m_active = true;
        m_holder = holder;
        holder->m_held.append(this);
        holder->rootView()->layoutEngine()->addConstraint(this);
    } else {
        m_active = false;
        if (m_holder) {
            m_holder->m_held.removeAll(this);
            // Looks only for an existing engine, so deactivating never creates one.
            if (LayoutEngine* engine = m_holder->rootView()->existingLayoutEngine())
                engine->removeConstraint(this);
        }
        m_holder = nullptr;
    }
    // Failed activations return earlier and emit nothing.
    emit activeChanged(m_active);
}

void LayoutConstraint::activate(const QList<LayoutConstraint*>& constraints)
{
    for (LayoutConstraint* c : constraints) {
        if (c)
            c->setActive(true);
    }
}

void LayoutConstraint::deactivate(const QList<LayoutConstraint*>& constraints)
{
    for (LayoutConstraint* c : constraints) {
        if (c)
            c->setActive(false);
    }
}

} // namespace platform
