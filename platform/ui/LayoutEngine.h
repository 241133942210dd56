#pragma once

#include "platform/ui/ConstraintSolver.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <functional>
#include <unordered_map>

namespace platform {

class LayoutConstraint;
class View;

// The constraint layout of one view tree (a window's content view and everything below it). It
// keeps every active constraint of the tree in one incremental solver; a layout pass reads the
// solution and gives each constrained view its frame, then runs the views' layout hooks and the
// hooks registered for the end of the pass. Passes are coalesced: changes schedule one pass on the
// event loop, and "lay out now" runs it at once.
class LayoutEngine : public QObject {
    Q_OBJECT
public:
    explicit LayoutEngine(View* root);
    ~LayoutEngine() override;

    View* root() const { return m_root; }

    void addConstraint(LayoutConstraint* constraint);
    void removeConstraint(LayoutConstraint* constraint);
    // Answers false, logging the constraint's identifier, when the edit would break the required
    // constraints; the solver then keeps the previous constant and solution.
    bool updateConstant(LayoutConstraint* constraint);
    // A view and its descendants joined or are leaving this tree.
    void addSubtree(View* view);
    void removeSubtree(View* view);
    void invalidateIntrinsicContentSize(View* view);
    void rootSizeChanged();

    void setNeedsLayout();
    bool needsLayout() const { return m_dirty; }
    // Runs the pass now when anything changed since the last one.
    void layoutIfNeeded();
    // Called after every pass, until the owner is destroyed.
    void addPassHook(QObject* owner, std::function<void()> hook);

    int constraintCount() const { return static_cast<int>(m_constraints.size()); }
    // The frame the solver gives the view, in the tree's coordinates (y downwards, root at 0, 0).
    QRectF solvedRect(View* view) const;
    ConstraintSolver& solver() { return m_solver; }

signals:
    void layoutPassFinished();

private:
    struct Item {
        ConstraintSolver::Variable x = 0, y = 0, w = 0, h = 0;
        int references = 0;
        QSizeF intrinsic { -1, -1 };
        ConstraintSolver::ConstraintId intrinsicIds[4] = { 0, 0, 0, 0 };
        ConstraintSolver::ConstraintId rootIds[4] = { 0, 0, 0, 0 };
    };
    Item& itemFor(View* view);
    void insertIntoSolver(LayoutConstraint* constraint);
    void syncIntrinsic(View* view);
    void removeIntrinsic(Item& item);
    void release(View* view);
    void schedule();
    void runPass();
    void applyFrames(View* view, const QPointF& parentContentOrigin, QList<View*>& resized);

    QPointer<View> m_root;
    ConstraintSolver m_solver;
    std::unordered_map<View*, Item> m_items;
    QSet<LayoutConstraint*> m_constraints;
    QSet<View*> m_intrinsicDirty;
    bool m_dirty = true;
    bool m_scheduled = false;
    bool m_inPass = false;
    bool m_rightToLeft = false;
    struct Hook {
        QPointer<QObject> owner;
        std::function<void()> hook;
    };
    QList<Hook> m_hooks;
};

} // namespace platform
