#pragma once

#include "platform/ui/ConstraintSolver.h"

#include <QHash>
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
// solution and gives each view the solver places its frame, then runs the views' layout hooks and
// the hooks registered for the end of the pass. Views placed by their frame that constraints
// mention (and the root, at its window size) take part as required constraints holding that
// frame relative to their superview, edited in place when the frame changes. Intrinsic sizes are
// constant edits of the hugging and compression-resistance constraints. Passes are coalesced: changes
// schedule one pass on the event loop, and "lay out now" runs it at once.
class LayoutEngine : public QObject {
    Q_OBJECT
public:
    explicit LayoutEngine(View* root);
    ~LayoutEngine() override;

    View* root() const { return m_root; }

    void addConstraint(LayoutConstraint* constraint);
    void removeConstraint(LayoutConstraint* constraint);
    // Answers false, logging the constraint's identifier, when the edit would break the required
    // constraints; the solver then keeps the previous constant and solution. An edit that may
    // wait is logged like the other changes while the tree has not been laid out: refused at the
    // first pass, it gives the constraint back its previous constant then.
    bool updateConstant(LayoutConstraint* constraint, double previous, bool mayWait = false);
    // A view and its descendants joined or are leaving this tree.
    void addSubtree(View* view);
    void removeSubtree(View* view);
    void invalidateIntrinsicContentSize(View* view);
    void rootSizeChanged();
    // A view's frame or bounds origin was set from outside the layout: frame-placed views in the
    // solve must follow it.
    void frameChanged(View* view);
    // The view's choice between frame and solver placement changed.
    void placementChanged(View* view);
    // Whether the solver places the view, rather than the view's frame.
    bool isPlacedBySolver(View* view) const { return placedBySolver(view); }

    void setNeedsLayout();
    bool needsLayout() const { return m_dirty; }
    // Whether a pass is giving the views their frames (it lays out the resized ones itself).
    bool isInPass() const { return m_inPass; }
    // Runs the pass now when anything changed since the last one.
    void layoutIfNeeded();
    // Called after every pass, until the owner is destroyed.
    void addPassHook(QObject* owner, std::function<void()> hook);
    void removePassHooks(QObject* owner);
    int passHookCount() const { return static_cast<int>(m_hooks.size()); }
    // How often a pass gave the views their frames (for tests and diagnostics).
    int framePassCount() const { return m_framePasses; }

    int constraintCount() const { return static_cast<int>(m_constraints.size()); }
    // The frame the solver gives the view, in the tree's coordinates (y downwards, root at 0, 0).
    QRectF solvedRect(View* view);
    ConstraintSolver& solver()
    {
        m_live = true;
        return solverNow();
    }

signals:
    void layoutPassFinished();

private:
    struct Item {
        ConstraintSolver::Variable x = 0, y = 0, w = 0, h = 0;
        // Active constraints that mention the view, and those of them that have it as first item.
        int references = 0;
        int firstReferences = 0;
        QSizeF intrinsic { -1, -1 };
        float intrinsicPriorities[4] = { 0, 0, 0, 0 };
        ConstraintSolver::ConstraintId intrinsicIds[4] = { 0, 0, 0, 0 };
        // Required constraints that hold a frame-placed view at its frame (the root at its window
        // size), relative to its superview; empty while the solver places the view.
        ConstraintSolver::ConstraintId frameIds[4] = { 0, 0, 0, 0 };
        double frameConstants[4] = { 0, 0, 0, 0 };
    };
    Item& itemFor(View* view);
    // The solver with every logged change applied, for a step that reads it or changes it directly.
    ConstraintSolver& solverNow();
    void flushPending();
    void logRemoval(ConstraintSolver::ConstraintId id);
    struct PendingOp;
    void log(PendingOp op);
    // Points a logged Remove or Edit at the constraint's place in the solver: its Add still
    // waiting in the log, or the id it was given. False when it has no place there.
    bool aimAt(LayoutConstraint* constraint, PendingOp& op) const;
    ConstraintSolver::Variable newVariable();
    void insertIntoSolver(LayoutConstraint* constraint);
    // True when the size changed what the solver holds.
    bool syncIntrinsic(View* view);
    void removeIntrinsic(Item& item);
    void release(View* view, bool first);
    bool placedBySolver(View* view) const;
    // Gives the frame-placed views that constraints mention fixed constraints for their frames,
    // and takes them from views the solver now places.
    void syncFramePlacement();
    bool markFramePlaced(View* view, QSet<View*>& placed);
    void addFrameConstraints(View* view);
    void removeFrameConstraints(Item& item);
    void updateFrameConstants(View* view, Item& item);
    QRectF frameTarget(View* view) const;
    void schedule();
    void runPass();
    void applyFrames(View* view, const QPointF& parentOrigin, QList<View*>& resized);

    QPointer<View> m_root;
    ConstraintSolver m_solver;
    // Until the tree is first laid out or read, new variables and constraints that come and go are
    // logged and reach the solver, in their order, only when something reads it. A view tree built
    // on its own and then added to a window's tree (a list row) drops its engine before any pass,
    // so it no longer solves its constraints twice. The same calls in the same order leave the
    // solver exactly as applying them at once would; only the warning for a constraint the
    // required ones refuse comes at that first pass. Once live, a new constraint applies at once
    // (with its warning); removals, which cannot fail, still wait for the next read, so a tree
    // torn down row by row before it is destroyed does not re-solve after each row.
    bool m_live = false;
    struct PendingOp {
        enum class Kind { Variable, Add, Remove, Edit } kind = Kind::Variable;
        std::vector<ConstraintSolver::Term> terms;
        double constant = 0;
        ConstraintSolver::Relation relation = ConstraintSolver::Relation::Equal;
        double priority = 0;
        // Add: the constraint that takes the solver's id, unless it left in the meantime.
        QPointer<LayoutConstraint> constraint;
        // Add: the id given on replay. Remove, Edit: the id to change, or 0 with addIndex set.
        ConstraintSolver::ConstraintId id = 0;
        // Edit: the constraint's constant before it (constant holds the solver's new one).
        double previous = 0;
        std::size_t addIndex = 0;
        bool byIndex = false;
    };
    std::vector<PendingOp> m_pending;
    QHash<LayoutConstraint*, std::size_t> m_pendingAdds; // constraint -> its Add in m_pending
    ConstraintSolver::Variable m_variableCount = 0;
    std::unordered_map<View*, Item> m_items;
    QSet<LayoutConstraint*> m_constraints;
    QSet<View*> m_intrinsicDirty;
    QSet<View*> m_framePlaced;
    bool m_placementDirty = true;
    bool m_dirty = true;
    // Set by every change but a content whose size is to be asked again: the next pass gives
    // the views their frames.
    bool m_framesStale = true;
    int m_framePasses = 0;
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
