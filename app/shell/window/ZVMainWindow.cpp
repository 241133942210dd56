#include "app/shell/window/ZVMainWindow.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/entrypoints/QXKeyboardShortCutSingleton.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/shell/window/ZVGearMenu.h"
#include "app/shell/window/ZVResponsiveView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

ZVMainWindow::ZVMainWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Zonavia"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(0);
    m_content = new ZVResponsiveView(this);
    column->addWidget(m_content, 1);

    m_gear = new ZVGearMenu(QXPreferencesModel::sharedInstance().menusModel(), this);
    connect(m_gear, &ZVGearMenu::quitRequested, qApp, &QApplication::quit);
    m_gearButton = new QToolButton(this);
    m_gearButton->setObjectName(QStringLiteral("gearButton"));
    m_gearButton->setText(QString(QChar(0x2699)));
    m_gearButton->setAutoRaise(true);
    m_gearButton->setPopupMode(QToolButton::InstantPopup);
    m_gearButton->setMenu(m_gear);
    m_gearButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_gearButton->setToolTip(tr("Options"));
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
    // The glyph follows the window colour, not the desktop theme: a dark window under a light
    // theme would otherwise get a dark gear.
    const QColor glyph = QXColor::qxSecondaryLabelColor();
    if (!glyph.isValid())
        return;
    QPalette palette = m_gearButton->palette();
    for (auto role : { QPalette::ButtonText, QPalette::WindowText, QPalette::Text })
        palette.setColor(role, glyph);
    m_gearButton->setPalette(palette);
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
    const QRect place(width() - hint.width() - 6, 4, hint.width(), hint.height());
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
