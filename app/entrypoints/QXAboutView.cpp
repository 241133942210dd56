#include "app/entrypoints/QXAboutView.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/entrypoints/QXAboutButton.h"
#include "app/entrypoints/YQSUpdateCheck.h"
#include "app/entrypoints/ZVLinkOpener.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "app/interfacekit/views/QXWindowCloseKeys.h"
#include "platform/ui/ApplicationIcon.h"
#include "platform/ui/UserScreen.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// What the user reads for each outcome of a check.
QString outcomeText(const QString& outcome)
{
    if (outcome == QLatin1String("up to date"))
        return QXAboutView::tr("Zonavia is up to date.");
    if (outcome == QLatin1String("update available"))
        return QXAboutView::tr("A newer version of Zonavia is available.");
    if (outcome == QLatin1String("no update source"))
        return QXAboutView::tr("No update source is set.");
    if (outcome == QLatin1String("insecure source"))
        return QXAboutView::tr("The update source must be an https:// address.");
    return QXAboutView::tr("The check for updates failed.");
}
} // namespace

QXAboutView::QXAboutView(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_labelVersion(new QLabel(qxDescription(), this))
    , m_updateCheck(new YQSUpdateCheck(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    QXWindowCloseKeys::install(this);
    setWindowTitle(tr("About Zonavia"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(8);

    auto* icon = new QLabel(this);
    // 128 points, from the bundle's picture of the size the screen needs (256 pixels at scale 2).
    const QPixmap picture = platform::ApplicationIcon::icon().pixmap(QSize(128, 128), devicePixelRatioF());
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

    // The maker's web site, through the link opener's tag: a mark on a circle, without a title of
    // its own, so the view names it for screen readers and the pointer's tip.
    m_webSite = new QXAboutButton(this);
    m_webSite->setTag(202);
    m_webSite->setFixedSize(32, 32);
    m_webSite->setFocusPolicy(Qt::StrongFocus);
    m_webSite->addTargetWithActionForControlEvents(
        this, [](QXButton* sender) { ZVLinkOpener::openLinkWithTag(int(sender->tag())); });
    m_webSite->initControl();
    m_webSite->setAccessibleName(tr("Web site"));
    m_webSite->setToolTip(m_webSite->accessibleName());
    column->addSpacing(4);
    column->addWidget(m_webSite, 0, Qt::AlignHCenter);
    column->addSpacing(8);

    // The update check: the check box mirrors the automatic-check flag both ways.
    m_automaticCheck = new QCheckBox(tr("&Automatically check for updates"), this);
    m_automaticCheck->setChecked(m_updateCheck->automaticallyChecksForUpdates());
    connect(m_automaticCheck, &QCheckBox::toggled, m_updateCheck,
        [this](bool on) { m_updateCheck->setAutomaticallyChecksForUpdates(on); });
    connect(m_updateCheck, &YQSUpdateCheck::automaticallyChecksForUpdatesChanged, m_automaticCheck,
        [this] { m_automaticCheck->setChecked(m_updateCheck->automaticallyChecksForUpdates()); });
    column->addWidget(m_automaticCheck, 0, Qt::AlignHCenter);

    m_checkNow = new QPushButton(tr("Check for &Updates…"), this);
    m_checkNow->setAutoDefault(false);
    // While a check runs the button stays where the keyboard is, and only says so: a disabled
    // button would send the focus elsewhere. Each step is told to a screen reader.
    connect(m_checkNow, &QPushButton::clicked, m_updateCheck, [this] {
        if (m_checking)
            return;
        m_checking = true;
        m_updateStatus->setText(tr("Checking for updates…"));
        QXMessagesObject::qxAccessibilityMessage(m_updateStatus->text());
        m_updateCheck->checkForUpdates();
    });
    column->addWidget(m_checkNow, 0, Qt::AlignHCenter);
    m_updateStatus = new QLabel(this);
    m_updateStatus->setAlignment(Qt::AlignCenter);
    m_updateStatus->setWordWrap(true);
    connect(m_updateCheck, &YQSUpdateCheck::checkFinished, this, &QXAboutView::showCheckOutcome);
    column->addWidget(m_updateStatus);
    column->addStretch(1);

    if (RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel()) {
        connect(appearance, &RBPrefAppearanceModel::windowColorChanged, this, &QXAboutView::applyWindowColor);
        connect(appearance, &RBPrefAppearanceModel::windowTransparencyChanged, this,
            &QXAboutView::applyWindowColor);
    }
    applyWindowColor();

    // Wide enough for its title in the title bar beside the frame's buttons, and for its content.
    const int titleRoom = fontMetrics().horizontalAdvance(windowTitle()) + 160;
    setMinimumWidth(std::max({ 320, titleRoom, column->sizeHint().width() }));
}

void QXAboutView::applyWindowColor()
{
    QColor background = QXColor::backgroundColorColoredNoTransparency();
    background.setAlphaF(1);
    // The label colours follow from the background itself: the palette's own label colours are
    // brought up to date by other observers of the same change, possibly after this one.
    const bool dark = QXColor::isColorDark(background);
    const QColor text = QXColorContrast::readableOn(dark ? QColor(Qt::white) : QColor(Qt::black), background);
    const QColor quiet
        = QXColorContrast::readableOn(dark ? QColor(255, 255, 255, 160) : QColor(0, 0, 0, 160), background);
    // Buttons stand a step off the background, lighter on a dark one and darker on a light one.
    const QColor button = dark ? QColor::fromRgbF(background.redF() * 0.82f + 0.18f,
                                     background.greenF() * 0.82f + 0.18f, background.blueF() * 0.82f + 0.18f)
                               : background.darker(112);
    QPalette colours = palette();
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        colours.setColor(group, QPalette::Window, background);
        // Check boxes draw their box in the base colour: a step off the background, so it shows.
        colours.setColor(group, QPalette::Base, button);
        colours.setColor(group, QPalette::WindowText, text);
        colours.setColor(group, QPalette::Text, text);
        colours.setColor(group, QPalette::Button, button);
        colours.setColor(group, QPalette::ButtonText, QXColorContrast::readableOn(text, button));
        colours.setColor(group, QPalette::Highlight, QXColor::tintColor());
        colours.setColor(group, QPalette::HighlightedText, QXColorContrast::readableOn(Qt::white, QXColor::tintColor()));
        colours.setColor(group, QPalette::ToolTipBase, background);
        colours.setColor(group, QPalette::ToolTipText, text);
    }
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        colours.setColor(QPalette::Disabled, role, quiet);
    colours.setColor(QPalette::Disabled, QPalette::Window, background);
    colours.setColor(QPalette::Disabled, QPalette::Base, button);
    colours.setColor(QPalette::Disabled, QPalette::Button, button);
    setPalette(colours);
    // Each label is given its colours itself: a label's palette that only comes down from the
    // window keeps the colour it had when the window colour changes again.
    QPalette version = colours;
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive })
        version.setColor(group, QPalette::WindowText, quiet);
    for (QLabel* label : findChildren<QLabel*>())
        label->setPalette(label == m_labelVersion ? version : colours);
    update();
}

void QXAboutView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}

QString QXAboutView::qxDescription()
{
    const QString version = QCoreApplication::applicationVersion();
    return QStringLiteral("version %1%2(%3)").arg(version, QStringLiteral(" "), version);
}

void QXAboutView::showCheckOutcome(const QString& outcome)
{
    m_updateStatus->setText(outcomeText(outcome));
    m_checking = false;
    QXMessagesObject::qxAccessibilityMessage(m_updateStatus->text());
}

QXAboutView* QXAboutView::showAbout()
{
    static QPointer<QXAboutView> window;
    if (!window) {
        window = new QXAboutView; // deletes itself when closed
        window->adjustSize();
        platform::UserScreen::centre(window);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
