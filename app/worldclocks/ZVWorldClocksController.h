#pragma once

#include "app/worldclocks/ZVClockCombinedCommonContentView.h"
#include "app/worldclocks/ZVWorldClocksUIController.h"
#include "app/worldclocks/worldClockViewsProtocol.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace platform {
class View;
}

// Receives the end of the first fill of a list.
class ZVWorldClocksControllerDelegate {
public:
    virtual ~ZVWorldClocksControllerDelegate() = default;
    virtual void initCustomControlCompleted() = 0;
};

// Keeps one on-screen list of world-clock rows in step with the world-clock model, and turns what
// the user does on the list (clicks, swipes, deletions, drags) into changes of the model, the
// planned time and the stored order. Main thread.
class ZVWorldClocksController : public QObject, public worldClockViewsProtocol {
    Q_OBJECT
public:
    // The notice's clock id travels in the user info under this key.
    static constexpr const char* objectKey = "object";

    explicit ZVWorldClocksController(QObject* parent = nullptr);
    ~ZVWorldClocksController() override;

    // Sets the list up in the container; the first fill runs on a later turn of the main queue.
    void initCustomControlInContainerIsHorizontalStackingIsMiniMode(
        platform::View* container, bool horizontal, bool miniMode);
    void removeCustomControl();

    void setDelegate(ZVWorldClocksControllerDelegate* delegate) { m_delegate = delegate; }
    bool isInitCompleted() const { return m_isInitCompleted; }
    bool isStackingHorizontal() const { return m_isStackingHorizontal; }
    bool isMiniMode() const { return m_isMiniMode; }
    bool isActiveVisible() const { return m_isActiveVisible; }
    void setIsActiveVisible(bool visible);
    bool isDeleteCityModeVisible() const { return m_isDeleteCityModeVisible; }
    void setIsDeleteCityModeVisible(bool visible) { m_isDeleteCityModeVisible = visible; }
    void setIsMiniMode(bool miniMode) { m_isMiniMode = miniMode; }
    bool isOnlyFirstRowVisible() const { return m_isOnlyFirstRowVisible; }
    void setIsOnlyFirstRowVisible(bool only);
    qint64 maxVisibleViews() const { return m_maxVisibleViews; }
    void setMaxVisibleViews(qint64 count);
    qint64 numberOfItems() const;
    qint64 numberOfViewsPerRow() const;

    ZVWorldClocksUIController* uiController() const { return m_uiController.get(); }
    ZVClockCombinedCommonContentView* contentView() const;
    platform::View* dynamicHeightViewReference() const;
    // The list's wanted-height constraint; its constant is the height the rows ask for.
    platform::LayoutConstraint* dynamicHeightViewConstraint() const;
    const QStringList& currentPresentBundleIdentifiers() const { return m_present; }
    std::optional<ViewIdentifierDico> viewIdentifierDicoFromEntry(const QVariantMap& entry) const;
    void addUnitViewWithBundleIdentifier(const ViewIdentifierDico& dico);
    void addUnitViewsForWithArray(const QList<ViewIdentifierDico>& dicos);
    void removeUnitViewsForWithArray(const QStringList& identifiers);
    void modifyViewsWithAddAndRemoveWithOrderIsAnimated(const QList<ViewIdentifierDico>& additions,
        const QStringList& removals, const QStringList& order, bool animated);
    void removeUnitViewWithBundleIdentifier(const QString& identifier);
    void reorderUnitViewsWithExternalNewOrder(const QStringList& order);
    QString identifierForCity(const QString& city) const;
    void secondarySelectionViewForCity(const QVariantMap& object);

    // Model notices.
    void worldClocksToBeReloaded();
    void worldClocksToBeReloadedInit();
    void initCompleted();
    void accessibilityMoveClockBefore();
    void accessibilityMoveClockAfter();
    // The row with the accessibility focus; tests and the keyboard set it.
    QString identifierToMove() const { return m_focusedIdentifier; }
    void setAccessibilityFocusedIdentifier(const QString& identifier) { m_focusedIdentifier = identifier; }
    void viewOrderDidUpdateFromVO(const QStringList& order);

    // worldClockViewsProtocol
    void startPrimarySelection() override;
    void primarySelectionViewDidChangeWith(platform::View* view, const QString& identifier) override;
    void secondarySelectionViewDidChangeWith(platform::View* view, const QString& identifier) override;
    void doublePrimarySelectionViewDidChangeWith(platform::View* view, const QString& identifier) override;
    void viewWithIdentifierDidRemove(platform::View* view, const QString& identifier) override;
    void viewOrderDidUpdate(const QStringList& order) override;
    void viewDidReceiveDoubleTapViewDidChangeWith(platform::View* view, const QString& identifier) override;
    void viewSwipeWithIncrementOf(float increment) override;

signals:
    // A request to open a clock's settings next to its row (the pop-up lives with the window), at a
    // tab, or at the one last shown (-1).
    void popUpRequested(const QString& identifier, platform::View* view, int tab = -1);
    // A press began on the list: an open world-clock pop-up closes.
    void popUpCloseRequested();

private:
    void storeOrder(const QStringList& order, QObject* noticeObject);
    QList<ViewIdentifierDico> additionsFromModel();

    std::unique_ptr<ZVWorldClocksUIController> m_uiController;
    ZVWorldClocksControllerDelegate* m_delegate = nullptr;
    QStringList m_present;
    QString m_focusedIdentifier;
    bool m_isStackingHorizontal = false;
    bool m_isMiniMode = false;
    bool m_isInitCompleted = false;
    bool m_isActiveVisible = false;
    bool m_isDeleteCityModeVisible = false;
    bool m_isOnlyFirstRowVisible = false;
    qint64 m_maxVisibleViews = 0;
};
