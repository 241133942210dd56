#include "platform/ui/LayoutEngine.h"

#include "platform/ui/AnimationContext.h"
#include "platform/ui/Animator.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

void warnRefusedConstant(const QString& identifier, double constant)
{
    qWarning() << "LayoutConstraint: the new constant conflicts with the other required constraints; "
                  "the edit is refused"
               << identifier << constant;
}

enum Component { X, Y, W, H };

struct TermBuilder {
    struct Entry {
        View* view;
        Component component;
        double coefficient;
    };
    QVarLengthArray<Entry, 12> entries;

    void add(View* view, Component component, double coefficient)
    {
        if (!view || coefficient == 0.0)
            return;
        for (Entry& e : entries) {
            if (e.view == view && e.component == component) {
                e.coefficient += coefficient;
                return;
            }
        }
        entries.append({ view, component, coefficient });
    }

    // Adds k x the attribute's value measured in the container's coordinates.
    void addAttribute(View* view, LayoutAttribute attribute, double k, View* container, bool rightToLeft)
    {
        switch (attribute) {
        case LayoutAttribute::Width:
            add(view, W, k);
            return;
        case LayoutAttribute::Height:
            add(view, H, k);
            return;
        case LayoutAttribute::Leading:
            if (rightToLeft) {
                addMirrored(view, true, k, container);
                return;
            }
            [[fallthrough]];
        case LayoutAttribute::Left:
            add(view, X, k);
            add(container, X, -k);
            return;
        case LayoutAttribute::Trailing:
            if (rightToLeft) {
                addMirrored(view, false, k, container);
                return;
            }
            [[fallthrough]];
        case LayoutAttribute::Right:
            add(view, X, k);
            add(view, W, k);
            add(container, X, -k);
            return;
        case LayoutAttribute::CenterX:
            add(view, X, k);
            add(view, W, k / 2);
            add(container, X, -k);
            return;
        case LayoutAttribute::Top:
            add(view, Y, k);
            add(container, Y, -k);
            return;
        case LayoutAttribute::Bottom:
            add(view, Y, k);
            add(view, H, k);
            add(container, Y, -k);
            return;
        case LayoutAttribute::CenterY:
            add(view, Y, k);
            add(view, H, k / 2);
            add(container, Y, -k);
            return;
        case LayoutAttribute::NotAnAttribute:
            return;
        }
    }

    // Right to left, leading is the distance of the right edge from the container's right edge,
    // and trailing that of the left edge.
    void addMirrored(View* view, bool rightEdge, double k, View* container)
    {
        add(container, X, k);
        add(container, W, k);
        add(view, X, -k);
        if (rightEdge)
            add(view, W, -k);
    }
};

bool usesDirection(const LayoutConstraint* c)
{
    auto directional
        = [](LayoutAttribute a) { return a == LayoutAttribute::Leading || a == LayoutAttribute::Trailing; };
    return directional(c->firstAttribute()) || directional(c->secondAttribute());
}

void collectSubtree(View* view, QList<View*>& out)
{
    out.append(view);
    for (View* child : view->subviews())
        collectSubtree(child, out);
}
} // namespace

LayoutEngine::LayoutEngine(View* root)
    : m_root(root)
    , m_rightToLeft(View::isRightToLeft())
{
    itemFor(root);
}

LayoutEngine::~LayoutEngine()
{
    for (LayoutConstraint* c : std::as_const(m_constraints))
        c->m_solverId = 0;
}

LayoutEngine::Item& LayoutEngine::itemFor(View* view)
{
    auto it = m_items.find(view);
    if (it != m_items.end())
        return it->second;
    Item item;
    item.x = newVariable();
    item.y = newVariable();
    item.w = newVariable();
    item.h = newVariable();
    Item& added = m_items.emplace(view, item).first->second;
    if (view == m_root) {
        // The root's frame is given by its window: the tree's origin and the window's content size.
        addFrameConstraints(view);
        m_framePlaced.insert(view);
    }
    return added;
}

void LayoutEngine::log(PendingOp op)
{
    m_pending.push_back(std::move(op));
    // A tree that churns its constraints and is never laid out would keep every change: past a
    // bound the log is applied, which changes nothing but when it is done.
    constexpr std::size_t bound = 16384;
    if (m_pending.size() > bound)
        flushPending();
}

ConstraintSolver::Variable LayoutEngine::newVariable()
{
    PendingOp op;
    op.kind = PendingOp::Kind::Variable;
    log(std::move(op));
    return m_variableCount++;
}

void LayoutEngine::logRemoval(ConstraintSolver::ConstraintId id)
{
    if (!id)
        return;
    PendingOp op;
    op.kind = PendingOp::Kind::Remove;
    op.id = id;
    log(std::move(op));
}

ConstraintSolver& LayoutEngine::solverNow()
{
    flushPending();
    return m_solver;
}

void LayoutEngine::flushPending()
{
    if (m_pending.empty())
        return;
    std::vector<PendingOp> ops = std::exchange(m_pending, {});
    m_pendingAdds.clear();
    // What a Remove or an Edit changes: the id the solver gave an Add earlier in this log, or its own.
    const auto idOf = [&ops](const PendingOp& op) { return op.byIndex ? ops[op.addIndex].id : op.id; };
    QList<QPointer<LayoutConstraint>> refused;
    for (PendingOp& op : ops) {
        switch (op.kind) {
        case PendingOp::Kind::Variable:
            m_solver.addVariable();
            break;
        case PendingOp::Kind::Add:
            op.id = m_solver.addConstraint(op.terms, op.constant, op.relation, op.priority);
            if (op.constraint)
                op.constraint->m_solverId = op.id;
            if (op.id == 0)
                qWarning()
                    << "LayoutConstraint: cannot be satisfied with the other required constraints; it is "
                       "ignored"
                    << op.constraint.data() << (op.constraint ? op.constraint->identifier() : QString());
            break;
        case PendingOp::Kind::Remove:
            if (const ConstraintSolver::ConstraintId id = idOf(op))
                m_solver.removeConstraint(id);
            break;
        case PendingOp::Kind::Edit: {
            const ConstraintSolver::ConstraintId id = idOf(op);
            if (!id || m_solver.setConstant(id, op.constant))
                break;
            warnRefusedConstant(op.constraint ? op.constraint->identifier() : QString(), -op.constant);
            // Unless it was edited again since, the constraint keeps what the solver keeps.
            if (op.constraint && op.constraint->m_constant == -op.constant) {
                op.constraint->m_constant = op.previous;
                refused.append(op.constraint);
            }
            break;
        }
        }
    }
    for (LayoutConstraint* c : std::as_const(refused))
        if (c)
            emit c->constantChanged(c->m_constant);
}

bool LayoutEngine::placedBySolver(View* view) const
{
    if (!view || view == m_root)
        return false;
    if (view->m_translatesFrame)
        return !*view->m_translatesFrame;
    auto it = m_items.find(view);
    return it != m_items.end() && it->second.firstReferences > 0;
}

QRectF LayoutEngine::frameTarget(View* view) const
{
    if (view == m_root)
        return QRectF(QPointF(), view->m_geometry.size());
    // Frames are solved in the superview's unscrolled space: scrolling moves the widgets only, so
    // a document pinned to its clip view stays at the clip's origin wherever the clip scrolled.
    return view->m_geometry;
}

void LayoutEngine::addFrameConstraints(View* view)
{
    Item& item = itemFor(view);
    if (item.frameIds[0])
        return;
    View* superview = view == m_root ? nullptr : view->superview();
    const ConstraintSolver::Variable parentX = superview ? itemFor(superview).x : 0;
    const ConstraintSolver::Variable parentY = superview ? itemFor(superview).y : 0;
    const QRectF target = frameTarget(view);
    const double values[4] = { target.x(), target.y(), target.width(), target.height() };
    const ConstraintSolver::Variable vars[4] = { item.x, item.y, item.w, item.h };
    // A new engine's first constraints, its root held at its size, each fix one variable of an
    // empty solver: they cannot conflict and take its first ids. They wait in the log with the
    // changes after them, so that an engine dropped before any pass (a view tree built on its
    // own, then added to another tree) solves nothing at all.
    const bool waits = !superview && !m_live && m_solver.nextId() == 1
        && std::all_of(m_pending.begin(), m_pending.end(),
            [](const PendingOp& op) { return op.kind == PendingOp::Kind::Variable; });
    for (int i = 0; i < 4; ++i) {
        std::vector<ConstraintSolver::Term> terms { { vars[i], 1 } };
        if (superview && i < 2)
            terms.push_back({ i == 0 ? parentX : parentY, -1 });
        if (waits) {
            PendingOp op;
            op.kind = PendingOp::Kind::Add;
            op.terms = std::move(terms);
            op.constant = -values[i];
            op.relation = ConstraintSolver::Relation::Equal;
            op.priority = ConstraintSolver::requiredPriority;
            log(std::move(op));
            item.frameIds[i] = static_cast<ConstraintSolver::ConstraintId>(i + 1);
            item.frameConstants[i] = values[i];
            continue;
        }
        item.frameIds[i] = solverNow().addConstraint(
            terms, -values[i], ConstraintSolver::Relation::Equal, ConstraintSolver::requiredPriority);
        item.frameConstants[i] = values[i];
        if (!item.frameIds[i])
            qWarning() << "View: its frame conflicts with the required constraints that mention it" << view;
    }
}

void LayoutEngine::removeFrameConstraints(Item& item)
{
    for (auto& id : item.frameIds) {
        logRemoval(id);
        id = 0;
    }
}

void LayoutEngine::updateFrameConstants(View* view, Item& item)
{
    const QRectF target = frameTarget(view);
    const double values[4] = { target.x(), target.y(), target.width(), target.height() };
    for (int i = 0; i < 4; ++i) {
        if (values[i] == item.frameConstants[i] || !item.frameIds[i])
            continue;
        if (solverNow().setConstant(item.frameIds[i], -values[i])) {
            item.frameConstants[i] = values[i];
            m_dirty = true;
        } else {
            qWarning() << "View: the new frame conflicts with the required constraints that mention it; "
                          "the layout keeps the previous one"
                       << view;
        }
    }
}

bool LayoutEngine::markFramePlaced(View* view, QSet<View*>& placed)
{
    bool holdsFramePlacedChild = false;
    for (View* child : view->subviews()) {
        if (markFramePlaced(child, placed) && !placedBySolver(child))
            holdsFramePlacedChild = true;
    }
    auto it = m_items.find(view);
    const bool mentioned = it != m_items.end() && it->second.references > 0;
    const bool bySolver = placedBySolver(view);
    const bool inSolve = view == m_root || bySolver || mentioned || holdsFramePlacedChild;
    if (inSolve && !bySolver)
        placed.insert(view);
    return inSolve;
}

void LayoutEngine::syncFramePlacement()
{
    m_placementDirty = false;
    if (!m_root)
        return;
    QSet<View*> placed;
    markFramePlaced(m_root, placed);
    for (View* view : std::as_const(m_framePlaced)) {
        if (placed.contains(view))
            continue;
        auto it = m_items.find(view);
        if (it != m_items.end())
            removeFrameConstraints(it->second);
    }
    // Outer views first, so that each frame is added relative to a superview already in place.
    QList<View*> added;
    for (View* view : std::as_const(placed)) {
        if (!m_framePlaced.contains(view))
            added.append(view);
    }
    auto depth = [](View* v) {
        int d = 0;
        for (View* s = v->superview(); s; s = s->superview())
            ++d;
        return d;
    };
    std::sort(added.begin(), added.end(), [&](View* a, View* b) { return depth(a) < depth(b); });
    for (View* view : std::as_const(added))
        addFrameConstraints(view);
    m_framePlaced = placed;
}

void LayoutEngine::placementChanged(View* view)
{
    auto it = m_items.find(view);
    if (it != m_items.end() && placedBySolver(view) && it->second.frameIds[0]) {
        removeFrameConstraints(it->second);
        m_framePlaced.remove(view);
    }
    m_intrinsicDirty.insert(view);
    m_placementDirty = true;
    setNeedsLayout();
}

void LayoutEngine::frameChanged(View* view)
{
    if (m_framePlaced.contains(view))
        setNeedsLayout();
}

void LayoutEngine::addConstraint(LayoutConstraint* constraint)
{
    if (!constraint || m_constraints.contains(constraint))
        return;
    m_constraints.insert(constraint);
    insertIntoSolver(constraint);
    setNeedsLayout();
}

void LayoutEngine::insertIntoSolver(LayoutConstraint* c)
{
    View* first = c->m_first;
    View* second = c->m_second;
    if (!first)
        return;
    View* container = second ? c->m_holder.data() : (first->superview() ? first->superview() : first);
    TermBuilder builder;
    builder.addAttribute(first, c->m_firstAttribute, 1.0, container, m_rightToLeft);
    if (second)
        builder.addAttribute(second, c->m_secondAttribute, -c->m_multiplier, container, m_rightToLeft);

    // A constraint names two or three views: each is looked up once, in the order that makes
    // their variables.
    QVarLengthArray<std::pair<View*, Item*>, 4> seen;
    auto itemOf = [&](View* view) -> Item& {
        for (const auto& [v, item] : seen)
            if (v == view)
                return *item;
        Item& item = itemFor(view);
        seen.append({ view, &item });
        return item;
    };
    std::vector<ConstraintSolver::Term> terms;
    terms.reserve(builder.entries.size());
    for (const auto& e : builder.entries) {
        if (std::fabs(e.coefficient) < 1e-12)
            continue; // e.g. the container's origin under a multiplier of 1
        Item& item = itemOf(e.view);
        const ConstraintSolver::Variable vars[4] = { item.x, item.y, item.w, item.h };
        terms.push_back({ vars[e.component], e.coefficient });
    }
    const auto relation = c->m_relation == LayoutRelation::Equal
        ? ConstraintSolver::Relation::Equal
        : (c->m_relation == LayoutRelation::LessThanOrEqual ? ConstraintSolver::Relation::LessOrEqual
                                                            : ConstraintSolver::Relation::GreaterOrEqual);
    Item& firstItem = itemOf(first);
    if (++firstItem.firstReferences == 1) {
        // The view is now placed by the solver: its frame no longer holds it, and its intrinsic
        // size starts to count.
        if (firstItem.frameIds[0] && placedBySolver(first)) {
            removeFrameConstraints(firstItem);
            m_framePlaced.remove(first);
        }
        m_intrinsicDirty.insert(first);
    }
    m_placementDirty = true;
    PendingOp op;
    op.kind = PendingOp::Kind::Add;
    op.terms = std::move(terms);
    op.constant = -c->m_constant;
    op.relation = relation;
    op.priority = c->m_priority;
    op.constraint = c;
    c->m_solverId = 0;
    m_pendingAdds.insert(c, m_pending.size());
    log(std::move(op));
    if (m_live)
        flushPending();
    ++firstItem.references;
    if (second)
        ++itemOf(second).references;
}

void LayoutEngine::removeConstraint(LayoutConstraint* constraint)
{
    if (!m_constraints.remove(constraint))
        return;
    PendingOp op;
    op.kind = PendingOp::Kind::Remove;
    if (aimAt(constraint, op)) {
        if (op.byIndex) {
            // Replayed, the Add gives its id to no constraint; and this one no longer points at it.
            m_pending[op.addIndex].constraint = nullptr;
            m_pendingAdds.remove(constraint);
        }
        log(std::move(op));
    }
    constraint->m_solverId = 0;
    release(constraint->m_first, true);
    release(constraint->m_second, false);
    m_placementDirty = true;
    setNeedsLayout();
}

bool LayoutEngine::aimAt(LayoutConstraint* constraint, PendingOp& op) const
{
    if (auto pending = m_pendingAdds.constFind(constraint); pending != m_pendingAdds.cend()) {
        op.byIndex = true;
        op.addIndex = *pending;
        return true;
    }
    op.id = constraint->m_solverId;
    return op.id != 0;
}

void LayoutEngine::release(View* view, bool first)
{
    if (!view)
        return;
    auto it = m_items.find(view);
    if (it == m_items.end())
        return;
    if (it->second.references > 0)
        --it->second.references;
    if (first && it->second.firstReferences > 0 && --it->second.firstReferences == 0)
        m_intrinsicDirty.insert(view);
}

bool LayoutEngine::updateConstant(LayoutConstraint* constraint, double previous, bool mayWait)
{
    if (mayWait && !m_live && m_constraints.contains(constraint)) {
        // A row built on its own sets its sizes before it joins the list, which drops this
        // engine: solving now would be thrown away. Replayed in its place in the log, the edit
        // leaves the solver as applying it now would.
        PendingOp op;
        op.kind = PendingOp::Kind::Edit;
        op.constant = -constraint->m_constant;
        op.previous = previous;
        op.constraint = constraint;
        if (!aimAt(constraint, op))
            return true; // refused when added: nothing in the solver to change
        log(std::move(op));
        setNeedsLayout();
        return true;
    }
    // The edit may be refused, which its caller learns now: the logged changes before it apply
    // first. It does not make the tree live; later changes are logged again until a pass.
    flushPending();
    if (!m_constraints.contains(constraint) || !constraint->m_solverId)
        return true;
    if (!m_solver.setConstant(constraint->m_solverId, -constraint->m_constant)) {
        warnRefusedConstant(constraint->identifier(), constraint->m_constant);
        return false;
    }
    setNeedsLayout();
    return true;
}

void LayoutEngine::addSubtree(View* view)
{
    QList<View*> views;
    collectSubtree(view, views);
    // A frame-placed view joining with constraints inside it (a list row built on its own) is
    // held at its frame before they come, outer views first: its inner rows are then written
    // against constants rather than against its free origin and size, which would each have to
    // be substituted into all of them once the frame constraints came at the next pass. The pass
    // takes them away again if nothing ends up mentioning the view.
    for (View* v : views) {
        if (v != m_root && v->m_translatesFrame && *v->m_translatesFrame && v->superview()
            && !v->m_held.isEmpty() && !m_framePlaced.contains(v)) {
            addFrameConstraints(v);
            m_framePlaced.insert(v);
        }
        for (const auto& held : std::as_const(v->m_held)) {
            if (held && held->isActive())
                addConstraint(held);
        }
        m_intrinsicDirty.insert(v);
    }
    m_placementDirty = true;
    setNeedsLayout();
}

void LayoutEngine::removeSubtree(View* view)
{
    QList<View*> list;
    collectSubtree(view, list);
    const QSet<View*> views(list.begin(), list.end());
    // A constraint is held by the nearest common ancestor of its items, so only those held inside
    // the subtree or by its ancestors can mention its views. Visiting them rather than every
    // constraint of the tree keeps taking rows one by one out of a long list from going quadratic.
    QList<QPointer<LayoutConstraint>> constraints;
    for (View* v : std::as_const(list))
        constraints.append(v->m_held);
    for (View* ancestor = view->superview(); ancestor; ancestor = ancestor->superview())
        constraints.append(ancestor->m_held);
    for (LayoutConstraint* c : std::as_const(constraints)) {
        if (!c || !m_constraints.contains(c))
            continue;
        if (views.contains(c->m_holder)) {
            removeConstraint(c); // stays active, held inside the subtree that leaves
        } else if (views.contains(c->m_first) || views.contains(c->m_second)) {
            c->setActive(false); // ties the leaving subtree to the rest of the tree
        }
    }
    for (View* v : list) {
        auto it = m_items.find(v);
        if (it != m_items.end()) {
            removeIntrinsic(it->second);
            removeFrameConstraints(it->second);
            m_items.erase(it);
        }
        m_intrinsicDirty.remove(v);
        m_framePlaced.remove(v);
    }
    m_placementDirty = true;
    setNeedsLayout();
}

void LayoutEngine::invalidateIntrinsicContentSize(View* view)
{
    m_intrinsicDirty.insert(view);
    // Only a new size moves anything: the pass finds out whether it is one.
    m_dirty = true;
    schedule();
}

void LayoutEngine::removeIntrinsic(Item& item)
{
    for (auto& id : item.intrinsicIds) {
        logRemoval(id);
        id = 0;
    }
    item.intrinsic = QSizeF(-1, -1);
}

bool LayoutEngine::syncIntrinsic(View* view)
{
    // Only views the solver places are sized by their content; a frame gives the rest their size.
    const QSizeF size = placedBySolver(view) ? view->intrinsicContentSize() : QSizeF(-1, -1);
    auto it = m_items.find(view);
    if (it == m_items.end() && size.width() < 0 && size.height() < 0)
        return false;
    bool edited = false;
    Item& item = itemFor(view);
    using Rel = ConstraintSolver::Relation;
    for (int d = 0; d < 2; ++d) {
        const double value = d == 0 ? size.width() : size.height();
        const double previous = d == 0 ? item.intrinsic.width() : item.intrinsic.height();
        const ConstraintSolver::Variable var = d == 0 ? item.w : item.h;
        auto& hugId = item.intrinsicIds[d * 2];
        auto& resistId = item.intrinsicIds[d * 2 + 1];
        const float hug = view->m_hugging[d];
        const float resist = view->m_compression[d];
        if (value >= 0 && hugId && resistId && item.intrinsicPriorities[d * 2] == hug
            && item.intrinsicPriorities[d * 2 + 1] == resist) {
            // The usual case, a new size: an edit of the constants, and nothing at all when the
            // size did not change.
            if (value != previous) {
                solverNow().setConstant(hugId, -value);
                solverNow().setConstant(resistId, -value);
                edited = true;
            }
            continue;
        }
        edited = edited || hugId || resistId || value >= 0;
        logRemoval(hugId);
        logRemoval(resistId);
        hugId = resistId = 0;
        if (value < 0)
            continue;
        hugId = solverNow().addConstraint({ { var, 1 } }, -value, Rel::LessOrEqual, hug);
        resistId = solverNow().addConstraint({ { var, 1 } }, -value, Rel::GreaterOrEqual, resist);
        item.intrinsicPriorities[d * 2] = hug;
        item.intrinsicPriorities[d * 2 + 1] = resist;
    }
    item.intrinsic = size;
    return edited;
}

void LayoutEngine::rootSizeChanged()
{
    if (!m_root)
        return;
    updateFrameConstants(m_root, itemFor(m_root));
    setNeedsLayout();
}

void LayoutEngine::setNeedsLayout()
{
    m_dirty = true;
    m_framesStale = true;
    schedule();
}

void LayoutEngine::schedule()
{
    if (m_scheduled || m_inPass)
        return;
    m_scheduled = true;
    // The pass is a queued call like a zero timer, but posted to the application, guarded: an
    // engine with a call posted to it would, when destroyed, search the whole queue of pending
    // events, and a row built alone drops its engine as it joins the list.
    QObject* app = QCoreApplication::instance();
    if (!app) {
        QTimer::singleShot(0, this, [this] {
            m_scheduled = false;
            layoutIfNeeded();
        });
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [engine = QPointer<LayoutEngine>(this)] {
            if (!engine)
                return;
            engine->m_scheduled = false;
            engine->layoutIfNeeded();
        },
        Qt::QueuedConnection);
}

void LayoutEngine::layoutIfNeeded()
{
    if (m_inPass)
        return;
    // Views may still be marked for layout without any constraint change.
    const auto marked = [](const auto& self, const View* view) -> bool {
        if (view->m_needsLayout)
            return true;
        for (const View* child : view->subviews())
            if (self(self, child))
                return true;
        return false;
    };
    if (!m_dirty) {
        if (!(m_root && marked(marked, m_root)))
            return;
        m_framesStale = true;
    }
    runPass();
}

QRectF LayoutEngine::solvedRect(View* view)
{
    m_live = true;
    flushPending();
    auto it = m_items.find(view);
    if (it == m_items.end())
        return QRectF();
    const Item& item = it->second;
    return QRectF(
        m_solver.value(item.x), m_solver.value(item.y), m_solver.value(item.w), m_solver.value(item.h));
}

void LayoutEngine::addPassHook(QObject* owner, std::function<void()> hook)
{
    m_hooks.append({ owner, std::move(hook) });
}

void LayoutEngine::removePassHooks(QObject* owner)
{
    m_hooks.removeIf([owner](const Hook& h) { return !h.owner || h.owner == owner; });
}

void LayoutEngine::runPass()
{
    if (!m_root)
        return;
    m_live = true;
    flushPending();
    m_inPass = true;
    for (int round = 0; round < 8; ++round) {
        m_dirty = false;
        // Whether anything the frames or the views' layout depend on changed: not so when the
        // pass only found that the contents whose size was to be asked again kept their sizes.
        bool moved = std::exchange(m_framesStale, false);
        if (View::isRightToLeft() != m_rightToLeft) {
            moved = true;
            m_rightToLeft = View::isRightToLeft();
            const QList<LayoutConstraint*> constraints(m_constraints.begin(), m_constraints.end());
            for (LayoutConstraint* c : constraints) {
                if (usesDirection(c)) {
                    removeConstraint(c);
                    addConstraint(c);
                }
            }
        }
        if (m_placementDirty) {
            syncFramePlacement();
            moved = true;
        }
        for (View* v : std::as_const(m_framePlaced)) {
            auto it = m_items.find(v);
            if (it != m_items.end())
                updateFrameConstants(v, it->second);
        }
        moved = moved || m_dirty;
        const QSet<View*> dirty = std::exchange(m_intrinsicDirty, {});
        for (View* v : dirty)
            moved = syncIntrinsic(v) || moved;
        m_dirty = false;
        if (!moved)
            break;
        m_framesStale = false;
        ++m_framePasses;

        QList<View*> toLayOut;
        applyFrames(m_root, QPointF(), toLayOut);
        for (View* v : std::as_const(toLayOut)) {
            v->m_needsLayout = false;
            v->layout();
        }
        if (!m_dirty)
            break;
    }
    m_dirty = false;
    m_inPass = false;
    for (int i = 0; i < m_hooks.size();) {
        if (!m_hooks[i].owner) {
            m_hooks.removeAt(i);
            continue;
        }
        m_hooks[i].hook();
        ++i;
    }
    emit layoutPassFinished();
}

void LayoutEngine::applyFrames(View* view, const QPointF& parentOrigin, QList<View*>& toLayOut)
{
    QRectF global;
    bool resized = false;
    auto it = m_items.find(view);
    if (view == m_root) {
        global = QRectF(QPointF(), view->m_geometry.size());
    } else if (it != m_items.end() && placedBySolver(view)) {
        global = solvedRect(view);
        const QRectF target(global.topLeft() - parentOrigin, global.size());
        if (target != view->m_geometry) {
            resized = target.size() != view->m_geometry.size();
            AnimationContext* context = AnimationContext::current();
            const bool animated = context && context->duration() > 0 && context->allowsImplicitAnimation();
            Animator(view, animated).setLayoutGeometry(target);
        }
    } else {
        global = QRectF(parentOrigin + view->m_geometry.topLeft(), view->m_geometry.size());
    }
    if (resized || view->m_needsLayout)
        toLayOut.append(view);
    for (View* child : view->subviews())
        applyFrames(child, global.topLeft(), toLayOut);
}

} // namespace platform
