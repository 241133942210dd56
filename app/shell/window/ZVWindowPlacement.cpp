#include "app/shell/window/ZVWindowPlacement.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace ZVWindowPlacement {

namespace {

// y-up: an item in the lower half of the screen sits in a bottom panel, and the window stands on
// it; one in the upper half has the window hanging under it.
bool standsAbove(const QRectF& item, const QRectF& screen)
{
    return item.y() + item.height() / 2 < screen.y() + screen.height() / 2;
}

} // namespace

QRectF attachedFrame(const QRectF& proposed, const std::optional<QRectF>& itemFrame, const QRectF& screen,
    const QRectF& available)
{
    double w = proposed.width();
    const double h = proposed.height();
    const double availableTop = available.y() + available.height();
    double x = 0;
    double y = availableTop - h - 1;
    if (!itemFrame) {
        w = std::min(w, kMaxAttachedWidth);
        x = available.x() + available.width() - w;
        return QRectF(x, y, w, h);
    }
    const QRectF& item = *itemFrame;
    const double screenRight = screen.x() + screen.width();
    x = (w + item.x() < screenRight - 5) ? item.x() : item.x() + item.width() - w;
    w = std::min(w, kMaxAttachedWidth);
    // An item in the lower half of the screen sits in a bottom panel: the window opens above it.
    // At the top, an item below the panels' edge (a strip window of our own) keeps the window
    // under the item too.
    if (standsAbove(item, screen))
        y = std::max(available.y(), item.y() + item.height()) + 1;
    else
        y = std::min(availableTop, item.y()) - h - 1;
    return QRectF(x, y, w, h);
}

double attachedRoom(const std::optional<QRectF>& itemFrame, const QRectF& screen, const QRectF& available)
{
    const double availableTop = available.y() + available.height();
    if (!itemFrame)
        return availableTop - 1 - available.y();
    const QRectF& item = *itemFrame;
    if (standsAbove(item, screen))
        return availableTop - (std::max(available.y(), item.y() + item.height()) + 1);
    return std::min(availableTop, item.y()) - 1 - available.y();
}

double constrainedAttachedWidth(double proposedWidth)
{
    return std::min(proposedWidth, kMaxAttachedWidth);
}

QRectF toYUp(const QRectF& r, double primaryScreenHeight)
{
    return QRectF(r.x(), primaryScreenHeight - (r.y() + r.height()), r.width(), r.height());
}

QRectF toYDown(const QRectF& r, double primaryScreenHeight)
{
    return QRectF(r.x(), primaryScreenHeight - (r.y() + r.height()), r.width(), r.height());
}

static QString number(double v)
{
    return QString::number(v, 'g', 12);
}

QString frameString(const QRectF& f)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(number(f.x()), number(f.y()), number(f.width()), number(f.height()));
}

std::optional<QRectF> parseFrameString(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*\{\s*\{\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*\}\s*,\s*\{\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*\}\s*\}\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = m.captured(i + 1).toDouble(&ok);
        if (!ok || !std::isfinite(v[i]))
            return std::nullopt;
    }
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    return QRectF(v[0], v[1], v[2], v[3]);
}

} // namespace ZVWindowPlacement
