#include "app/shell/window/ZVMainWindow.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/entrypoints/QXKeyboardShortCutSingleton.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/shell/window/QXMasterView.h"
#include "app/shell/window/ZVContainersController.h"
#include "app/shell/window/ZVGearButton.h"
#include "app/shell/window/ZVGearMenu.h"
#include "app/shell/window/ZVResponsiveView.h"
#include "platform/ui/WindowNotices.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

ZVMainWindow::ZVMainWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Zonavia"));
    // The menu bar of the decorated modes goes above the master view, which holds the gear strip
    // and the content.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_master = new QXMasterView(this);
    outer->addWidget(m_master, 1);
    auto* column = new QVBoxLayout(m_master);
    column->setContentsMargins(3, ZVGearButton::kStripHeight, 3, 3);
    column->setSpacing(0);
    m_content = new ZVResponsiveView(m_master);
    column->addWidget(m_content, 1);

    m_gear = new ZVGearMenu(QXPreferencesModel::sharedInstance().menusModel(), this);
    connect(m_gear, &ZVGearMenu::quitRequested, qApp, &QApplication::quit);
    m_gearButton = new ZVGearButton(m_gear, m_master);
    m_gearButton->raise();
    updateWindowColors();
    if (RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel()) {
        connect(
            appearance, &RBPrefAppearanceModel::windowColorChanged, this, &ZVMainWindow::updateWindowColors);
        connect(appearance, &RBPrefAppearanceModel::windowTransparencyChanged, this,
            &ZVMainWindow::updateWindowColors);
    }
    // The window's shortcuts see its keys before the focused control (text fields excepted).
    QXKeyboardShortCutSingleton::routeKeysOfWindow(this);
    resize(320, 420);
    m_notices = new platform::WindowNotices(this);
    // The compact panels ask for new heights as rows come and go: the window follows.
    m_content->compactHost()->installEventFilter(this);
    m_content->largeHost()->installEventFilter(this);
    m_master->installEventFilter(this);
    m_gearButton->installEventFilter(this);
    connect(m_content, &ZVResponsiveView::layoutDidChange, this, &ZVMainWindow::fitContent);
    // A panel shown or hidden changes the least height of the large layout.
    if (ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel()) {
        for (auto changed : { &ZVMainMenuModel::isCalendarPanelVisibleChanged,
                 &ZVMainMenuModel::isMeetingPlannerSliderVisibleChanged,
                 &ZVMainMenuModel::isGoToDateVisibleChanged, &ZVMainMenuModel::isAddCityPanelVisibleChanged })
            connect(menus, changed, this, &ZVMainWindow::queueFitContent);
    }
}

bool ZVMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_content->compactHost() || watched == m_content->largeHost())
        && event->type() == QEvent::LayoutRequest)
        queueFitContent();
    // The gear keeps its corner of the master view, under the menu bar when there is one.
    if (watched == m_master && event->type() == QEvent::Resize)
        placeGearButton();
    // In the decorated modes the gear sits in the menu bar, which would keep Escape for itself:
    // the window's Escape still closes what is open, then the window.
    if (watched == m_gearButton && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancelOperation();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ZVMainWindow::queueFitContent()
{
    if (m_fitQueued)
        return;
    m_fitQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_fitQueued = false;
        fitContent();
    });
}

void ZVMainWindow::setDetachWindowMode(int mode)
{
    m_master->setDetachWindowMode(mode);
    // Under the menu bar of the decorated modes the gear takes the bar's trailing corner, and the
    // strips that stand in for a title bar go: no empty band between the bar and the clocks.
    auto* bar = qobject_cast<QMenuBar*>(layout()->menuBar());
    const bool inBar = bar && mode != 0 && !bar->isHidden();
    auto* column = m_master->layout();
    if (inBar && bar->cornerWidget(Qt::TopRightCorner) != m_gearButton) {
        bar->setCornerWidget(m_gearButton, Qt::TopRightCorner);
        m_gearButton->show();
    } else if (!inBar && m_gearButton->parentWidget() != m_master) {
        if (bar && bar->cornerWidget(Qt::TopRightCorner) == m_gearButton)
            bar->setCornerWidget(nullptr, Qt::TopRightCorner);
        m_gearButton->setParent(m_master);
        m_gearButton->show();
        placeGearButton();
    }
    const QMargins margins = column->contentsMargins();
    column->setContentsMargins(margins.left(), inBar ? margins.bottom() : ZVGearButton::kStripHeight,
        margins.right(), margins.bottom());
    m_content->setShowsCompactTop(!inBar);
    updateWindowColors();
    fitContent();
}

int ZVMainWindow::chromeHeight() const
{
    const QMargins margins = m_master->layout()->contentsMargins();
    int height = margins.top() + margins.bottom();
    // The menu bar counts while it is meant to show, even before the window itself is shown.
    if (const QWidget* bar = layout()->menuBar(); bar && !bar->isHidden()) {
        const int forWidth = bar->heightForWidth(width());
        height += forWidth > 0 ? forWidth : bar->sizeHint().height();
    }
    return height;
}

void ZVMainWindow::prepareToShow()
{
    if (isVisible())
        return;
    const QMargins around = m_master->layout() ? m_master->layout()->contentsMargins() : QMargins();
    m_content->prepareForWidth(width() - around.left() - around.right());
}

void ZVMainWindow::fitContent()
{
    const QScreen* shownOn = screen();
    const int frameExtra = isVisible() ? std::max(0, frameGeometry().height() - height()) : 0;
    int usable = shownOn ? shownOn->availableGeometry().height() - frameExtra : QWIDGETSIZE_MAX;
    if (m_heightLimit)
        usable = std::min(usable, *m_heightLimit - frameExtra);
    const int maxHeight = std::max(kMinContentHeight, usable);
    const std::optional<int> shown = m_content->currentLayout();
    if (shown && *shown == ZVContainersController::Compact) {
        // A layout that was never activated (its window not shown yet) asks for no new layout
        // pass when a panel's height changes after this one: activate it, so the panels that
        // fill in later, while the window is still hidden, are followed too.
        if (QLayout* column = m_content->compactHost()->layout())
            column->activate();
        const int wanted = std::clamp(
            m_content->compactHost()->sizeHint().height() + chromeHeight(), kMinContentHeight, maxHeight);
        if (minimumHeight() == wanted && maximumHeight() == wanted && height() == wanted)
            return;
        m_notices->expectSize(QSize(width(), wanted));
        setFixedHeight(wanted);
        return;
    }
    // The large layout is as tall as the user makes it, but never so short that a shown panel
    // (the calendar, the planner) lies over the cards.
    int least = kMinContentHeight;
    if (shown && *shown == ZVContainersController::Large) {
        if (const int panels = m_content->containersController()->largeMinimumHeight(); panels > 0)
            least = std::max(least, panels + chromeHeight());
    }
    least = std::min(least, maxHeight);
    setMaximumHeight(maxHeight);
    setMinimumHeight(least);
    int wanted = least;
    if (shown && *shown == ZVContainersController::Large && m_restoredHeight)
        wanted = std::clamp(*std::exchange(m_restoredHeight, std::nullopt), least, maxHeight);
    if (height() < wanted) {
        m_notices->expectSize(QSize(width(), wanted));
        resize(width(), wanted);
    }
}

void ZVMainWindow::placeGearButton()
{
    if (m_gearButton->parentWidget() != m_master)
        return;
    const QSize hint = m_gearButton->sizeHint();
    // The gear sits at the trailing top corner: the right one, the left one right to left.
    const QRect place(m_master->width() - hint.width() - 6, ZVGearButton::kTop, hint.width(), hint.height());
    m_gearButton->setGeometry(QStyle::visualRect(layoutDirection(), m_master->rect(), place));
    m_gearButton->raise();
}

void ZVMainWindow::updateWindowColors()
{
    // The window is filled with its own colour setting rather than the desktop palette's, so that
    // the labels, which take their colour from that setting, always stand on the background they
    // were chosen for. Without a compositor the colour is drawn opaque.
    const QColor background = QXColor::backgroundColorColoredNoTransparency();
    if (background.isValid()) {
        QPalette windowPalette = palette();
        windowPalette.setColor(QPalette::Window, background);
        setPalette(windowPalette);
        setAutoFillBackground(true);
    }
    // The menu bar stands on the window's colour: its titles take the label colour of that
    // colour, as the clocks' texts do.
    if (QWidget* bar = layout() ? layout()->menuBar() : nullptr) {
        QPalette barPalette = bar->palette();
        if (background.isValid())
            barPalette.setColor(QPalette::Window, background);
        barPalette.setColor(QPalette::WindowText, QXColor::qxLabelColor());
        barPalette.setColor(QPalette::ButtonText, QXColor::qxLabelColor());
        bar->setPalette(barPalette);
    }
    // The gear takes its colour from the window colour, not the desktop theme.
    m_gearButton->update();
}

void ZVMainWindow::cancelOperation()
{
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    if (menus && menus->isDeleteCityModeVisible()) {
        menus->setIsDeleteCityModeVisible(false);
        return;
    }
    if (isFullScreen()) {
        showNormal();
        return;
    }
    if (menus && menus->isGoToDateVisible()) {
        menus->setIsGoToDateVisible(false);
        return;
    }
    if (m_close)
        m_close();
    else
        hide();
}

void ZVMainWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cancelOperation();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZVMainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    emit moved();
}

void ZVMainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeGearButton();
    emit resized();
}

void ZVMainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        emit activationChanged(isActiveWindow());
}
