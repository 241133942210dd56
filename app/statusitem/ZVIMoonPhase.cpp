/*
 * Turns the module's date into a picture of the moon and keeps it for painting. An update stores
 * the lit fraction, the waxing flag and the hemisphere, renders the image from them and hands it
 * to the base class; painting then only draws that image. The setters change the stored values
 * alone, so a new picture needs another updateImage().
 */
#include "app/statusitem/ZVIMoonPhase.h"

#include "app/core/astronomy/QXMoonIlluminationModel.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/interfacekit/shellservices/QXMenubarColors.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

ZVIMoonPhase::ZVIMoonPhase(QWidget* parent)
    : ZVSICommonItem(parent)
{
}

void ZVIMoonPhase::dateProcessing()
{
    deferMinuteRuleGate(900);
}

void ZVIMoonPhase::updateComplication()
{
    double illuminated = 0;
    bool waxing = false;
    const std::optional<QString> text = QXMoonIlluminationModel::moonIlluminationAtDateIllumiationWaxing(
        platform::Date(date()), illuminated, waxing);
    // Doubles as the accessibility label; without a text both become empty.
    setToolTip(text.value_or(QString()));
    m_progress = float(illuminated);
    m_isWaxing = waxing;
    RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel();
    m_isSouthern = appearance && appearance->invertMoonPhaseEmisphere() != 0;
    setImageToDraw(updateImage());
    ZVSICommonItem::updateComplication();
}

QRectF ZVIMoonPhase::outerRect() const
{
    const QSizeF size = moduleSize();
    // A width of 26 allows a side of at most 16, which puts the ring between x 5 and 21.
    const float side = std::min(float(size.width() - 2 - 8), float(size.height() - 2));
    return QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side);
}

float ZVIMoonPhase::terminatorStep(float progress)
{
    // Rounds down towards new moon: 0.47 gives -0.1, 0.5 gives 0 and 0.58 gives 0.1.
    return std::floor((2 * progress - 1) * 10.0f) / 10.0f;
}

double ZVIMoonPhase::terminatorWidth(float progress) const
{
    const float k = terminatorStep(progress);
    return outerRect().width() - 2 * (innerRect().width() * (1 - std::fabs(k)) * 0.5);
}

QImage ZVIMoonPhase::updateImage() const
{
    const qreal s = itemContentScale();
    const qreal f = roundBitmapFactor();
    QImage image = newBitmap(moduleSize(), s, f);
    if (image.isNull())
        return image;
    QPainter painter;
    beginBitmapPainter(painter, image, s);
    const QColor label = QXMenubarColors::sharedInstance().qxStatusLabelColor();
    const QRectF outer = outerRect();
    const QRectF inner = innerRect();
    QPainterPath ring;
    ring.addEllipse(outer);
    // Under the path's default odd-even rule the second ellipse cuts a hole, leaving a band 1
    // wide.
    ring.addEllipse(inner);
    painter.fillPath(ring, label);

    const float k = terminatorStep(m_progress);
    // The lit half: left when the hemisphere setting equals the waxing flag, right otherwise. Qt's
    // angles run the other way round once y grows upwards.
    const bool left = m_isSouthern == m_isWaxing;
    QPainterPath half;
    half.moveTo(inner.center().x(), inner.top() + inner.height());
    // A sweep of -180 from -90 passes through the left side, from 90 through the right.
    half.arcTo(inner, left ? -90 : 90, -180);
    half.closeSubpath();
    const double insetX = inner.width() * (1 - std::fabs(k)) * 0.5;
    QPainterPath ellipse;
    ellipse.addEllipse(outer.adjusted(insetX, 1, -insetX, -1));
    painter.save();
    // Before half moon the ellipse is cut out of the lit half, leaving a crescent; from half moon
    // on it is added. With an inner width of 14, step -0.6 insets by 2.8, and step 1 fills the
    // disc.
    if (k < 0) {
        QPainterPath disc;
        disc.addEllipse(inner);
        painter.fillPath(half.intersected(disc.subtracted(ellipse)), label);
    } else {
        painter.fillPath(half.united(ellipse), label);
    }
    painter.restore();
    return image;
}

void ZVIMoonPhase::drawItem(QPainter& painter) const
{
    drawImageShifted(painter);
}
