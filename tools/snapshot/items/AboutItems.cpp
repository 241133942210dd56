// The About window, in every window colour and at the default and the largest text size. It takes
// its colours from the window colour itself, so it is given no palette here.
#include "app/entrypoints/QXAboutView.h"
#include "tools/snapshot/SnapshotRegistry.h"

#include <QCoreApplication>

namespace {

QImage about(const SnapshotContext& context)
{
    // The window names the program's version, which the program sets at start-up: without it the
    // picture would show an empty one.
    if (QCoreApplication::applicationVersion().isEmpty())
        return QImage();
    QXAboutView view;
    view.setLayoutDirection(context.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    view.resize(view.sizeHint().expandedTo(view.minimumSizeHint()));
    return snapshotOfWidget(view, context);
}

const struct EveryLook {
    EveryLook() { snapshotAddInEveryLook("entrypoints", QStringLiteral("about"), about); }
} everyLook;

} // namespace
