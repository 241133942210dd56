#include "app/shell/window/ZVMainWindow.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/entrypoints/QXKeyboardShortCutSingleton.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/shell/window/ZVContainersController.h"
#include "app/shell/window/ZVGearButton.h"
#include "app/shell/window/ZVGearMenu.h"
#include "app/shell/window/ZVResponsiveView.h"
#include "platform/ui/WindowNotices.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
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
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, ZVGearButton::kStripHeight, 3, 3);
    column->setSpacing(0);
    m_content = new ZVResponsiveView(this);
    column->addWidget(m_content, 1);

    m_gear = new ZVGearMenu(QXPreferencesModel::sharedInstance().menusModel(), this);
    connect(m_gear, &ZVGearMenu::quitRequested, qApp, &QApplication::quit);
    m_gearButton = new ZVGearButton(m_gear, this);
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
    connect(m_content, &ZVResponsiveView::layoutDidChange, this, &ZVMainWindow::fitContent);
}

bool ZVMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content->compactHost() && event->type() == QEvent::LayoutRequest && !m_fitQueued) {
        m_fitQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_fitQueued = false;
            fitContent();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void ZVMainWindow::fitContent()
{
    const QScreen* shownOn = screen();
    const int frameExtra = isVisible() ? std::max(0, frameGeometry().height() - height()) : 0;
    const int usable = shownOn ? shownOn->availableGeometry().height() - frameExtra : QWIDGETSIZE_MAX;
    const int maxHeight = std::max(kMinContentHeight, usable);
    const std::optional<int> shown = m_content->currentLayout();
    if (shown && *shown == ZVContainersController::Compact) {
        // A layout that was never activated (its window not shown yet) asks for no new layout
        // pass when a panel's height changes after this one: activate it, so the panels that
        // fill in later, while the window is still hidden, are followed too.
        if (QLayout* column = m_content->compactHost()->layout())
            column->activate();
        const QMargins margins = layout()->contentsMargins();
        const int wanted
            = std::clamp(m_content->compactHost()->sizeHint().height() + margins.top() + margins.bottom(),
                kMinContentHeight, maxHeight);
        if (minimumHeight() == wanted && maximumHeight() == wanted)
            return;
        m_notices->expectSize(QSize(width(), wanted));
        setFixedHeight(wanted);
        return;
    }
    setMinimumHeight(kMinContentHeight);
    setMaximumHeight(maxHeight);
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
    const QSize hint = m_gearButton->sizeHint();
    // The gear sits at the trailing top corner: the right one, the left one right to left.
    const QRect place(width() - hint.width() - 6, ZVGearButton::kTop, hint.width(), hint.height());
    m_gearButton->setGeometry(QStyle::visualRect(layoutDirection(), rect(), place));
    m_gearButton->raise();
    emit resized();
}

void ZVMainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        emit activationChanged(isActiveWindow());
}
