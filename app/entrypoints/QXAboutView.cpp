#include "app/entrypoints/QXAboutView.h"

#include "app/entrypoints/QXAboutButton.h"
#include "app/entrypoints/ZVLinkOpener.h"

#include "platform/core/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

QXAboutView::QXAboutView(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_labelVersion(new QLabel(qxDescription(), this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("About Zonavia"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(8);

    auto* icon = new QLabel(this);
    const QPixmap picture(QDir(platform::Bundle::resourceFolder()).filePath(QStringLiteral("icons/zonavia-128.png")));
    if (!picture.isNull())
        icon->setPixmap(picture);
    icon->setAlignment(Qt::AlignCenter);
    icon->setAccessibleName(tr("Zonavia icon"));
    column->addWidget(icon);

    auto* name = new QLabel(QStringLiteral("Zonavia"), this);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.6);
    name->setFont(bold);
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);

    m_labelVersion->setAlignment(Qt::AlignCenter);
    m_labelVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_labelVersion);

    // The maker's web site, through the link opener's tag.
    auto* site = new QXAboutButton(this);
    site->setTag(202);
    site->setTitle(tr("Web site"));
    site->setFixedSize(32, 32);
    site->addTargetWithActionForControlEvents(
        this, [](QXButton* sender) { ZVLinkOpener::openLinkWithTag(int(sender->tag())); });
    site->initControl();
    column->addWidget(site, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

QString QXAboutView::qxDescription()
{
    const QString version = QCoreApplication::applicationVersion();
    return QStringLiteral("version %1%2(%3)").arg(version, QStringLiteral(" "), version);
}

QXAboutView* QXAboutView::showAbout()
{
    static QPointer<QXAboutView> window;
    if (!window) {
        window = new QXAboutView; // deletes itself when closed
        window->adjustSize();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            window->move(frame.topLeft());
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
