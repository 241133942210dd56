/*
 * Fills one list of world clocks from the shared model and turns what the user does on it into
 * changes of the model, the preferences or the planned time. Setup queues two turns of the main
 * queue: the first creates the UI controller, the second builds the rows and completes the list.
 * After that, notices drive reloads, removals and reorders, and m_present records which ids have
 * been given a row, so a reload passes on just the differences. User actions come back through the
 * delegate calls at the end, where a new order goes to the model, then to the other lists, then to
 * the preferences.
 */
#include "app/worldclocks/ZVWorldClocksController.h"

#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/scroll/QXScrollView.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "app/worldclocks/ZVClockUnitView.h"
#include "app/worldclocks/ZVClockUnitViewHorizontal.h"
#include "app/worldclocks/ZVClockUnitViewMiniMode.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"

#include <QApplication>

namespace {

// Replaces the "%@" marks from left to right, one per argument: "%@ moved before %@" with Paris
// and Rome gives "Paris moved before Rome". Arguments beyond the last mark are dropped, and marks
// beyond the last argument stay in the text.
QString fill(QString format, const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        const int at = format.indexOf(QLatin1String("%@"));
        if (at < 0)
            break;
        format.replace(at, 2, argument);
    }
    return format;
}

} // namespace

ZVWorldClocksController::ZVWorldClocksController(QObject* parent)
    : QObject(parent)
{
}

ZVWorldClocksController::~ZVWorldClocksController()
{
    // The observers go first, so no notice can reach this object while its list is being taken
    // down.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    removeCustomControl();
}

// The flags are set at once, but the list itself exists only after the first queued turn. Until
// then contentView() is null and the setters just store their values.
void ZVWorldClocksController::initCustomControlInContainerIsHorizontalStackingIsMiniMode(
    platform::View* container, bool horizontal, bool miniMode)
{
    m_isStackingHorizontal = horizontal;
    m_isMiniMode = miniMode;
    m_present.clear();
    // The container can be destroyed before the queued turn runs; the guarded pointer is then null
    // and no list is built.
    QPointer<platform::View> guardedContainer(container);
    platform::Dispatch::mainQueue(this, [this, guardedContainer, horizontal, miniMode] {
        if (!guardedContainer)
            return;
        m_uiController = std::make_unique<ZVWorldClocksUIController>();
        m_uiController->setDelegate(this);
        m_uiController->initCustomControlInContainerIsHorizontalStackingIsMiniMode(
            guardedContainer, horizontal, miniMode);
    });
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(
        this, QString::fromLatin1(ZVNotices::worldClocksToBeReloaded), [this](const platform::Notification&) {
            // Always a later turn, so a reload never runs inside the code that posted it.
            platform::Dispatch::mainQueue(this, [this] { worldClocksToBeReloaded(); });
        });
    center.addObserver(this, QString::fromLatin1(ZVNotices::worldClocksToBeRemoved),
        [this](const platform::Notification& notice) {
            // Unlike a reload, this runs directly within the post, with the clock id read from the
            // user info.
            removeUnitViewWithBundleIdentifier(notice.userInfo.value(objectKey).toString());
        });
    center.addObserver(this, QString::fromLatin1(ZVWorldClocksModel::worldClocksDidReOrderNotice),
        [this](const platform::Notification& notice) {
            // The list that posted the order already shows it.
            if (notice.object == this)
                return;
            // The order is read from the model when the queued turn runs, not when the notice
            // arrives, so several quick reorders all end at the latest order.
            platform::Dispatch::mainQueue(this, [this] {
                reorderUnitViewsWithExternalNewOrder(ZVWorldClocksModel::sharedInstance().worldClocksOrder());
            });
        });
    // The reorder chords move the clock whose row has the keyboard focus in this list.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            // When focus goes to nothing, or to a widget outside this list, the last focused row
            // stays the one to move. A chord therefore still works after the row has lost the
            // focus.
            auto* row = qobject_cast<ZVClockUnitViewBase*>(now);
            QWidget* list = contentView();
            if (row && list && list->isAncestorOf(row))
                setAccessibilityFocusedIdentifier(row->bundleIdentifier());
        });
    center.addObserver(this, QString::fromLatin1(ZVNotices::accessibilityMoveClockBefore),
        [this](const platform::Notification&) { accessibilityMoveClockBefore(); });
    center.addObserver(this, QString::fromLatin1(ZVNotices::accessibilityMoveClockAfter),
        [this](const platform::Notification&) { accessibilityMoveClockAfter(); });
    center.addObserver(this, QString::fromLatin1(ZVNotices::showPreferencesWorldClockWithCity),
        [this](const platform::Notification& notice) {
            // The city and tab can come as a map nested under objectKey or directly as the user
            // info; the nested form wins if it is not empty.
            QVariantMap object = notice.userInfo.value(objectKey).toMap();
            if (object.isEmpty())
                object = notice.userInfo;
            secondarySelectionViewForCity(object);
        });
    // Queued after the turn that creates the UI controller, so the list is there to take the rows.
    // The rows are built with the current visibility flag, and turning it on afterwards reaches
    // them through the list. A value set earlier by a caller is replaced by true here.
    platform::Dispatch::mainQueue(this, [this] {
        worldClocksToBeReloadedInit();
        setIsActiveVisible(true);
    });
}

// Can be called again without harm: the second call finds no UI controller and only clears the
// empty id list. The destructor relies on this after an explicit teardown.
void ZVWorldClocksController::removeCustomControl()
{
    if (m_uiController) {
        // Rows removed by a teardown are not deletions: detach first so none is reported.
        m_uiController->setDelegate(nullptr);
        m_uiController->removeCustomControl();
        m_uiController.reset();
    }
    m_present.clear();
}

ZVClockCombinedCommonContentView* ZVWorldClocksController::contentView() const
{
    return m_uiController ? m_uiController->contentView() : nullptr;
}

platform::View* ZVWorldClocksController::dynamicHeightViewReference() const
{
    return m_uiController ? m_uiController->dynamicHeightViewReference() : nullptr;
}

platform::LayoutConstraint* ZVWorldClocksController::dynamicHeightViewConstraint() const
{
    return m_uiController ? m_uiController->dynamicHeightViewConstraint() : nullptr;
}

void ZVWorldClocksController::setIsActiveVisible(bool visible)
{
    m_isActiveVisible = visible;
    if (m_uiController)
        m_uiController->setIsActiveVisible(visible);
}

// The value is kept even without a list, and initCompleted() applies it once the list is there.
// The same holds for setMaxVisibleViews().
void ZVWorldClocksController::setIsOnlyFirstRowVisible(bool only)
{
    m_isOnlyFirstRowVisible = only;
    if (m_uiController)
        m_uiController->setIsOnlyFirstRowVisible(only);
}

void ZVWorldClocksController::setMaxVisibleViews(qint64 count)
{
    m_maxVisibleViews = count;
    if (m_uiController)
        m_uiController->setMaxVisibleViews(count);
}

// Counts the ids in the model's order, including one without a record. The result can therefore be
// higher than the number of rows on screen.
qint64 ZVWorldClocksController::numberOfItems() const
{
    return ZVWorldClocksModel::sharedInstance().worldClocksOrder().size();
}

qint64 ZVWorldClocksController::numberOfViewsPerRow() const
{
    return m_isMiniMode && m_uiController ? m_uiController->numberOfViewsPerRow() : 1;
}

// Uses only the first key of the entry, which is the clock id; the record stored under it is not
// read here. An empty entry gives no row. The new row has no parent, so the caller must pass it on
// to the list.
std::optional<ViewIdentifierDico> ZVWorldClocksController::viewIdentifierDicoFromEntry(
    const QVariantMap& entry) const
{
    if (entry.isEmpty())
        return std::nullopt;
    const QString id = entry.firstKey();
    // One row class per layout: a card in mini mode, a side-by-side card in a horizontal list,
    // the regular row anywhere else.
    ZVClockUnitViewBase* row = nullptr;
    if (m_isMiniMode)
        row = new ZVClockUnitViewMiniMode;
    else if (m_isStackingHorizontal)
        row = new ZVClockUnitViewHorizontal;
    else
        row = new ZVClockUnitView;
    // The id and the visibility are set before initCustomControl(), so the row already has both
    // when its setup runs.
    row->setBundleIdentifier(id);
    row->setIsActiveVisible(m_isActiveVisible);
    row->initCustomControl();
    return ViewIdentifierDico { row, id };
}

// Builds rows for the model's ids that are not in m_present, in model order, and marks them
// present at once. Each call thus returns a row a single time, and the caller has to hand the
// result to the list. With the order A, B, C, A present and no record for C, it returns B alone.
QList<ViewIdentifierDico> ZVWorldClocksController::additionsFromModel()
{
    auto& model = ZVWorldClocksModel::sharedInstance();
    QList<ViewIdentifierDico> additions;
    for (const QString& id : model.worldClocksOrder()) {
        if (m_present.contains(id))
            continue;
        // An id without a record gets no row and is not counted, so the next reload tries again.
        const auto record = model.recordForBundleIdentifier(id);
        if (!record)
            continue;
        if (auto dico = viewIdentifierDicoFromEntry({ { id, *record } })) {
            additions.append(*dico);
            m_present.append(id);
        }
    }
    return additions;
}

void ZVWorldClocksController::worldClocksToBeReloadedInit()
{
    // The rows go in before initCompleted() attaches the list to its container, so the first
    // layout already has all of them. The delegate hears of it last, when the list is complete.
    addUnitViewsForWithArray(additionsFromModel());
    initCompleted();
    if (m_delegate)
        m_delegate->initCustomControlCompleted();
}

void ZVWorldClocksController::initCompleted()
{
    if (m_uiController) {
        m_uiController->initCompleted();
        // Replays the limits that were set while there was no list to receive them.
        m_uiController->setMaxVisibleViews(m_maxVisibleViews);
    }
    setIsOnlyFirstRowVisible(m_isOnlyFirstRowVisible);
    m_isInitCompleted = true;
}

// Compares m_present with the model's order and passes additions, removals and order on in one
// call. With A and B present and the order B, C, the additions are C, the removals are A, and
// m_present ends as B, C.
void ZVWorldClocksController::worldClocksToBeReloaded()
{
    auto& model = ZVWorldClocksModel::sharedInstance();
    const QStringList order = model.worldClocksOrder();
    const QList<ViewIdentifierDico> additions = additionsFromModel();
    QStringList removals;
    // Loops over a copy, because the body removes ids from m_present itself.
    for (const QString& id : QStringList(m_present))
        if (!order.contains(id)) {
            removals.append(id);
            m_present.removeAll(id);
        }
    modifyViewsWithAddAndRemoveWithOrderIsAnimated(additions, removals, order, true);
    // Comes after the list has taken the new rows, so the forced update happens with them in
    // place.
    QXTimer::sharedTimer().forceUpdateTimers();
}

void ZVWorldClocksController::addUnitViewWithBundleIdentifier(const ViewIdentifierDico& dico)
{
    if (m_uiController)
        m_uiController->addUnitViewWithBundleIdentifier(dico);
}

void ZVWorldClocksController::addUnitViewsForWithArray(const QList<ViewIdentifierDico>& dicos)
{
    if (m_uiController)
        m_uiController->addUnitViewsForWithArray(dicos);
}

void ZVWorldClocksController::removeUnitViewsForWithArray(const QStringList& identifiers)
{
    if (m_uiController)
        m_uiController->removeUnitViewsForWithArray(identifiers);
}

void ZVWorldClocksController::modifyViewsWithAddAndRemoveWithOrderIsAnimated(
    const QList<ViewIdentifierDico>& additions, const QStringList& removals, const QStringList& order,
    bool animated)
{
    if (m_uiController)
        m_uiController->modifyViewsWithAddAndRemoveWithOrderIsAnimated(additions, removals, order, animated);
}

void ZVWorldClocksController::removeUnitViewWithBundleIdentifier(const QString& identifier)
{
    if (m_uiController)
        m_uiController->removeUnitViewWithBundleIdentifier(identifier);
    // Forgetting the id lets a later reload build a new row if the model still lists the clock.
    m_present.removeAll(identifier);
}

void ZVWorldClocksController::reorderUnitViewsWithExternalNewOrder(const QStringList& order)
{
    modifyViewsWithAddAndRemoveWithOrderIsAnimated({}, {}, order, true);
}

// Compares without regard to case, against both the city name and its alias. If two clocks match,
// the one earlier in the model's order wins; without a match the result is an empty string.
QString ZVWorldClocksController::identifierForCity(const QString& city) const
{
    auto& model = ZVWorldClocksModel::sharedInstance();
    const QString wanted = city.toLower();
    for (const QString& id : model.worldClocksOrder()) {
        const auto record = model.recordForBundleIdentifier(id);
        if (!record)
            continue;
        if (record->value(QStringLiteral("City")).toString().toLower() == wanted
            || record->value(QStringLiteral("CityAlias")).toString().toLower() == wanted)
            return id;
    }
    return QString();
}

void ZVWorldClocksController::secondarySelectionViewForCity(const QVariantMap& object)
{
    const QString city = object.value(QStringLiteral("city")).toString();
    const int tab = object.value(QStringLiteral("tab")).toInt();
    qInfo("tab :%d", tab);
    const QString id = identifierForCity(city);
    if (id.isEmpty())
        return;
    ZVClockCombinedCommonContentView* content = contentView();
    // The row can be null, for instance when there is no list yet. The scrolling is then skipped,
    // but the request is still emitted, with a null view.
    platform::View* row = content ? content->viewForIdentifier(id) : nullptr;
    // The pop-up points at its row: a row scrolled out of the list comes into view first.
    if (QXScrollView* scroll = row ? content->enClosingScrollView() : nullptr)
        scroll->scrollRectToVisible(row->frame());
    emit popUpRequested(id, row, tab);
}

// The notice object decides who redraws. A controller that passes itself skips its own notice
// because its list already shows the order, while null makes every observing list, this one
// included, take the order from the model.
void ZVWorldClocksController::storeOrder(const QStringList& order, QObject* noticeObject)
{
    // Model first, then the notice, then the store; all on the main thread, where the model and
    // the settings live and where the notice's observers expect to run.
    ZVWorldClocksModel::sharedInstance().updateWorldClocksOrderArrayWith(order);
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(ZVWorldClocksModel::worldClocksDidReOrderNotice), noticeObject);
    ZVUCPreferences::saveClocksUnitOrder(QVariantList(order.cbegin(), order.cend()));
}

void ZVWorldClocksController::viewOrderDidUpdate(const QStringList& order)
{
    storeOrder(order, this);
}

void ZVWorldClocksController::viewOrderDidUpdateFromVO(const QStringList& order)
{
    storeOrder(order, nullptr);
}

// The stored order runs opposite to the spoken one: its last entry is the first position. Moving a
// clock "before" therefore raises its index. With A, B, C stored, moving A gives B, A, C and the
// message "A moved before B".
void ZVWorldClocksController::accessibilityMoveClockBefore()
{
    const QString id = identifierToMove();
    if (id.isEmpty() || !contentView())
        return;
    QStringList order = contentView()->storedOrder();
    const int n = order.size();
    const int i = order.indexOf(id);
    if (i < 0)
        return;
    // A clock already at the last index stays there; the order is still stored and the
    // first-position message is spoken.
    const int j = i == n - 1 ? n - 1 : i + 1;
    order.move(i, j);
    // Goes the null-object way, since the change did not come from the list: this list has to
    // reorder its rows too.
    viewOrderDidUpdateFromVO(order);
    auto& model = ZVWorldClocksModel::sharedInstance();
    const QString message = j == n - 1
        ? fill(QXMessagesObject::QXLocalizeStringNotCapitalized("%@ is now at first position"),
            { model.cityNameFor(id) })
        : fill(QXMessagesObject::QXLocalizeStringNotCapitalized("%@ moved before %@"),
            { model.cityNameFor(id), model.cityNameFor(order.at(j - 1)) });
    QXMessagesObject::qxAccessibilityMessage(message);
}

// The mirror of accessibilityMoveClockBefore(): the index goes down, and index 0 is the last
// position. With A, B, C stored, moving C gives A, C, B and the message "C moved after B".
void ZVWorldClocksController::accessibilityMoveClockAfter()
{
    const QString id = identifierToMove();
    if (id.isEmpty() || !contentView())
        return;
    QStringList order = contentView()->storedOrder();
    const int i = order.indexOf(id);
    if (i < 0)
        return;
    const int j = i == 0 ? 0 : i - 1;
    order.move(i, j);
    viewOrderDidUpdateFromVO(order);
    auto& model = ZVWorldClocksModel::sharedInstance();
    const QString message = j == 0
        ? fill(QXMessagesObject::QXLocalizeStringNotCapitalized("%@ is now at last position"),
            { model.cityNameFor(id) })
        : fill(QXMessagesObject::QXLocalizeStringNotCapitalized("%@ moved after %@"),
            { model.cityNameFor(id), model.cityNameFor(order.at(j + 1)) });
    QXMessagesObject::qxAccessibilityMessage(message);
}

void ZVWorldClocksController::startPrimarySelection()
{
    emit popUpCloseRequested();
}

// Toggles the clock's selection in the model, but only while the planned time is at 0. With a
// shift in place the click changes nothing.
void ZVWorldClocksController::primarySelectionViewDidChangeWith(platform::View*, const QString& identifier)
{
    if (identifier.isEmpty() || QXTimer::sharedTimer().doubleTimeValue() == 0)
        return;
    auto& model = ZVWorldClocksModel::sharedInstance();
    if (model.isWorldClockForBundleIdentifierSelected(identifier))
        model.unSelectWorldClockForBundleIdentifier(identifier);
    else
        model.selectWorldClockForBundleIdentifier(identifier);
}

void ZVWorldClocksController::secondarySelectionViewDidChangeWith(
    platform::View* view, const QString& identifier)
{
    if (!identifier.isEmpty() && QXTimer::sharedTimer().doubleTimeValue() == 0)
        emit popUpRequested(identifier, view);
}

// At a planned time of 0 this asks for the pop-up next to the row; with any other value it goes
// back to 0 and opens nothing.
void ZVWorldClocksController::doublePrimarySelectionViewDidChangeWith(
    platform::View* view, const QString& identifier)
{
    if (QXTimer::sharedTimer().doubleTimeValue() == 0) {
        if (view)
            emit popUpRequested(identifier, view);
    } else {
        QXTimer::sharedTimer().resetDoubleTimeValue();
    }
}

// Removes the city from the preferences for good, so the call must come from a real deletion. This
// is why teardown detaches the delegate before it removes rows.
void ZVWorldClocksController::viewWithIdentifierDidRemove(platform::View*, const QString& identifier)
{
    ZVUCPreferences::removeCityWithIdentifier(identifier);
}

void ZVWorldClocksController::viewDidReceiveDoubleTapViewDidChangeWith(platform::View*, const QString&)
{
    QXTimer::sharedTimer().resetDoubleTimeValue();
}

void ZVWorldClocksController::viewSwipeWithIncrementOf(float increment)
{
    if (m_isStackingHorizontal)
        return;
    // Closes an open pop-up before the time shifts, through the same signal a press sends.
    startPrimarySelection();
    if (QXViewLight::isInterfaceRightToLeft())
        increment = -increment;
    auto& timer = QXTimer::sharedTimer();
    timer.setDoubleTimeValue(timer.doubleTimeValue() + increment);
}
