#include "app/worldclocks/ZVWorldClocksController.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/worldclocks/ZVUCPreferences.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "app/worldclocks/ZVClockCombinedContentView.h"
#include "app/worldclocks/ZVClockCombinedMiniModeContentView.h"
#include "app/worldclocks/ZVClockUnitView.h"
#include "app/worldclocks/ZVClockUnitViewHorizontal.h"
#include "app/worldclocks/ZVClockUnitViewMiniMode.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"

namespace {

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
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    removeCustomControl();
}

void ZVWorldClocksController::initCustomControlInContainerIsHorizontalStackingIsMiniMode(
    platform::View* container, bool horizontal, bool miniMode)
{
    m_isStackingHorizontal = horizontal;
    m_isMiniMode = miniMode;
    m_present.clear();
    m_container = container;
    QPointer<platform::View> guardedContainer(container);
    platform::Dispatch::mainQueue(this, [this, guardedContainer, horizontal, miniMode] {
        if (!guardedContainer)
            return;
        auto* content = miniMode ? new ZVClockCombinedMiniModeContentView : new ZVClockCombinedContentView;
        content->setIsStackingHorizontal(horizontal);
        content->setTranslatesAutoresizingMaskIntoConstraints(false);
        // Added as a subview, not just parented: a child made after its container is on screen
        // stays hidden unless it is shown, and the whole list would be missing.
        guardedContainer->addSubview(content);
        // Stacked lists use the same card as the side-by-side ones until the shorter vertical
        // row exists, so each gets the card's full height and the list scrolls.
        content->setRowLength(horizontal ? 154 : 182);
        content->setDelegate(this);
        m_contentView = content;
    });
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(ZVWorldClocksModel::worldClocksToBeReloadedNotice),
        [this](const platform::Notification&) {
            platform::Dispatch::mainQueue(this, [this] { worldClocksToBeReloaded(); });
        });
    center.addObserver(this, QString::fromLatin1(ZVWorldClocksModel::worldClocksToBeRemovedNotice),
        [this](const platform::Notification& notice) {
            removeUnitViewWithBundleIdentifier(notice.userInfo.value(objectKey).toString());
        });
    center.addObserver(this, QString::fromLatin1(ZVWorldClocksModel::worldClocksDidReOrderNotice),
        [this](const platform::Notification& notice) {
            // The list that posted the order already shows it.
            if (notice.object == this)
                return;
            platform::Dispatch::mainQueue(this, [this] {
                reorderUnitViewsWithExternalNewOrder(ZVWorldClocksModel::sharedInstance().worldClocksOrder());
            });
        });
    center.addObserver(this, QString::fromLatin1(accessibilityMoveClockBeforeNotice),
        [this](const platform::Notification&) { accessibilityMoveClockBefore(); });
    center.addObserver(this, QString::fromLatin1(accessibilityMoveClockAfterNotice),
        [this](const platform::Notification&) { accessibilityMoveClockAfter(); });
    platform::Dispatch::mainQueue(this, [this] {
        worldClocksToBeReloadedInit();
        setIsActiveVisible(true);
    });
}

void ZVWorldClocksController::removeCustomControl()
{
    if (m_contentView) {
        // Rows removed by a teardown are not deletions: detach first so none is reported.
        m_contentView->setDelegate(nullptr);
        m_contentView->removeCustomControl();
        QXViewLight::removeView(m_contentView);
        m_contentView->deleteLater();
        m_contentView = nullptr;
    }
    m_container = nullptr;
    m_present.clear();
}

void ZVWorldClocksController::setIsActiveVisible(bool visible)
{
    m_isActiveVisible = visible;
    if (m_contentView)
        m_contentView->setIsActiveVisible(visible);
}

void ZVWorldClocksController::setMaxVisibleViews(qint64 count)
{
    m_maxVisibleViews = count;
    if (m_contentView)
        m_contentView->setMaxVisibleViews(count);
}

qint64 ZVWorldClocksController::numberOfItems() const
{
    return ZVWorldClocksModel::sharedInstance().worldClocksOrder().size();
}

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
    row->setBundleIdentifier(id);
    row->setIsActiveVisible(m_isActiveVisible);
    row->initCustomControl();
    return ViewIdentifierDico { row, id };
}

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
    const QList<ViewIdentifierDico> additions = additionsFromModel();
    if (m_contentView)
        for (const ViewIdentifierDico& dico : additions)
            m_contentView->addViewForBundleIdentifierIsAnimated(dico.view, dico.bundleIdentifier, false);
    if (m_contentView && m_container) {
        platform::View* container = m_container;
        QXViewLight::addEdgeToEdgeConstraintsForSuperviewSubview(container, m_contentView);
        container->layoutSubtreeIfNeeded();
        m_contentView->setMaxVisibleViews(m_maxVisibleViews);
    }
    m_isInitCompleted = true;
    if (m_delegate)
        m_delegate->initCustomControlCompleted();
}

void ZVWorldClocksController::worldClocksToBeReloaded()
{
    auto& model = ZVWorldClocksModel::sharedInstance();
    const QStringList order = model.worldClocksOrder();
    const QList<ViewIdentifierDico> additions = additionsFromModel();
    QStringList removals;
    for (const QString& id : QStringList(m_present))
        if (!order.contains(id)) {
            removals.append(id);
            m_present.removeAll(id);
        }
    if (m_contentView)
        m_contentView->modifyViewsWithAddAndRemoveWithOrderIsAnimated(additions, removals, order, true);
    QXTimer::sharedTimer().forceUpdateTimers();
}

void ZVWorldClocksController::removeUnitViewWithBundleIdentifier(const QString& identifier)
{
    if (m_contentView)
        m_contentView->removeViewForIdentifierIsAnimated(identifier, true);
    m_present.removeAll(identifier);
}

void ZVWorldClocksController::reorderUnitViewsWithExternalNewOrder(const QStringList& order)
{
    if (m_contentView)
        m_contentView->modifyViewsWithAddAndRemoveWithOrderIsAnimated({}, {}, order, true);
}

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

void ZVWorldClocksController::accessibilityMoveClockBefore()
{
    const QString id = identifierToMove();
    if (id.isEmpty() || !m_contentView)
        return;
    QStringList order = m_contentView->storedOrder();
    const int n = order.size();
    const int i = order.indexOf(id);
    if (i < 0)
        return;
    const int j = i == n - 1 ? n - 1 : i + 1;
    order.move(i, j);
    viewOrderDidUpdateFromVO(order);
    auto& model = ZVWorldClocksModel::sharedInstance();
    const QString message = j == n - 1
        ? fill(QXMessagesObject::QXLocalizeStringNotCapitalized("%@ is now at first position"),
            { model.cityNameFor(id) })
        : fill(QXMessagesObject::QXLocalizeStringNotCapitalized("%@ moved before %@"),
            { model.cityNameFor(id), model.cityNameFor(order.at(j - 1)) });
    QXMessagesObject::qxAccessibilityMessage(message);
}

void ZVWorldClocksController::accessibilityMoveClockAfter()
{
    const QString id = identifierToMove();
    if (id.isEmpty() || !m_contentView)
        return;
    QStringList order = m_contentView->storedOrder();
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

void ZVWorldClocksController::startPrimarySelection() { }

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
    startPrimarySelection();
    if (QXViewLight::isInterfaceRightToLeft())
        increment = -increment;
    auto& timer = QXTimer::sharedTimer();
    timer.setDoubleTimeValue(timer.doubleTimeValue() + increment);
}
