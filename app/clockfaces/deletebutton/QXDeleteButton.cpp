#include "app/clockfaces/deletebutton/QXDeleteButton.h"

#include "app/core/support/ZVNotices.h"
#include "app/interfacekit/buttons/QXButtonLayers.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Layer.h"

#include <QPainterPath>

namespace {
constexpr const char* toBeRemovedNotice = ZVNotices::worldClocksToBeRemoved;
}

QXDeleteBackgoundLayer::QXDeleteBackgoundLayer(QObject* parent)
    : QXShapeLayer(parent)
{
    regularColor();
    updateShape();
}

void QXDeleteBackgoundLayer::addShape()
{
    QPainterPath path;
    path.addEllipse(bounds());
    setPath(path);
}

QXDeleteButton::QXDeleteButton(QWidget* parent)
    : QXButton(parent)
{
    setTranslatesAutoresizingMaskIntoConstraints(false);
    setWantsLayer(true);
    layer()->setBackgroundColor(Qt::transparent);
    // The disc stands for the button's own layer: it is the first sublayer and fills the button.
    m_backgroundLayer = new QXDeleteBackgoundLayer;
    layer()->addSublayer(m_backgroundLayer);
    setButtonType(ButtonType::MomentaryPushIn);
    setBordered(false);
    setTitle(QString());
    addTargetWithActionForControlEvents(this, [](QXButton* sender) {
        if (auto* button = qobject_cast<QXDeleteButton*>(sender))
            button->actionButton();
    });
    m_deletelayer = new QXDeleteTrashLayer;
    layer()->addSublayer(m_deletelayer);
}

QXDeleteButton::~QXDeleteButton()
{
    addTargetWithActionForControlEvents(nullptr, {});
    if (m_deletelayer) {
        m_deletelayer->removeFromSuperlayer();
        delete m_deletelayer.data();
    }
}

void QXDeleteButton::actionButton()
{
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(toBeRemovedNotice), nullptr, { { "object", m_bundleIdentifier } });
}

void QXDeleteButton::layout()
{
    QXButton::layout();
    qxlayout();
}

void QXDeleteButton::resizeSubLayer()
{
    if (!m_backgroundLayer || !m_deletelayer)
        return;
    if (isHighlighted())
        m_backgroundLayer->pressedColor();
    else
        m_backgroundLayer->regularColor();
    const double w = width();
    const double h = height();
    m_backgroundLayer->setFrame(QRectF(0, 0, w, h));
    m_backgroundLayer->layoutSublayers();
    // The bin is drawn upside down from its origin (flipped scale, anchor at the origin), so its
    // origin goes to the lower left corner of a centred square of half the button's width.
    const float s = static_cast<float>(w / trashDesignSize * 0.5);
    m_deletelayer->setScale(s);
    m_deletelayer->setTrashBounds(QRectF(0, 0, trashDesignSize, trashDesignSize));
    m_deletelayer->setPosition(QPointF((w - trashDesignSize * s) * 0.5, (h + trashDesignSize * s) * 0.5));
}
