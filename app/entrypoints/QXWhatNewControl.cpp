/*
 * Bundled HTML pages are shown in windows chosen by a number, the tag, with at most one open
 * window per slot. The shared control finds the slot, makes a window if the slot is empty, and has
 * the window set its title, size and page before showing it. Closing a window deletes it, and the
 * guarded pointer in the slot then becomes null, so the next request makes a new one.
 */
#include "app/entrypoints/QXWhatNewControl.h"

#include "app/interfacekit/views/QXWebView.h"
#include "app/interfacekit/views/QXWindowCloseKeys.h"

#include "platform/core/Bundle.h"
#include "platform/ui/UserScreen.h"

#include <QVBoxLayout>

QXWhatNewWindow::QXWhatNewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_webView(new QXWebView(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    QXWindowCloseKeys::install(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);
    resize(520, 560);
}

void QXWhatNewWindow::setTag(int tag)
{
    m_tag = tag;
    QString page;
    if (tag == 300)
        page = QStringLiteral("credits");
    else if (tag == 301)
        page = QStringLiteral("whatsnew");
    else if (tag == 302)
        page = QStringLiteral("keyboardshortcuts");
    setWindowTitle(titleForTag(tag));
    // The size is set before centring, since the middle position depends on it. Tag 302, for
    // example, gives a window of 700 by 600 with the keyboardshortcuts page.
    resize(sizeForTag(tag));
    // A new window opens in the middle of the user's screen; one already open stays where it is.
    platform::UserScreen::centre(this);
    const QString path
        = page.isEmpty() ? QString() : platform::Bundle::pathForResource(page, QStringLiteral("html"));
    // With no page or no file found, empty content is loaded so that a reused window does not keep
    // its earlier page.
    if (path.isEmpty())
        m_webView->loadHTMLString(QString());
    else
        m_webView->loadFileURL(path);
}

QString QXWhatNewWindow::titleForTag(int tag)
{
    switch (tag) {
    case 300:
        return tr("Credits");
    case 301:
        return tr("What's New in Zonavia");
    case 302:
        return tr("Keyboard Shortcuts");
    default:
        return QStringLiteral("Zonavia");
    }
}

QSize QXWhatNewWindow::sizeForTag(int tag)
{
    return tag == 301 || tag == 302 ? QSize(700, 600) : QSize(400, 600);
}

QXWhatNewControl& QXWhatNewControl::sharedInstance()
{
    static QXWhatNewControl instance;
    return instance;
}

// Returns the address of the slot so that the caller can fill it. An unknown tag gives null, and
// openPanelForTag() then opens nothing.
QPointer<QXWhatNewWindow>* QXWhatNewControl::slotForTag(int tag)
{
    switch (tag) {
    case 300:
        return &m_credits;
    case 301:
        return &m_whatNew;
    case 302:
        return &m_keyboard;
    case 400:
        return &m_newUser;
    default:
        return nullptr;
    }
}

QXWhatNewWindow* QXWhatNewControl::openPanelForTag(int tag)
{
    QPointer<QXWhatNewWindow>* slot = slotForTag(tag);
    if (!slot)
        return nullptr;
    if (!*slot)
        *slot = new QXWhatNewWindow; // deletes itself when closed, which empties the slot
    (*slot)->setTag(tag);
    (*slot)->show();
    (*slot)->raise();
    (*slot)->activateWindow();
    // The window belongs to itself and goes away when the user closes it, so a caller that keeps
    // the result needs a guarded pointer.
    return *slot;
}
