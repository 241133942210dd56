/*
 * Shows HTML from a string or a local file in a child text browser, and hands clicked links to the
 * desktop only if their scheme is allowed.
 */
#include "app/interfacekit/views/QXWebView.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>

QXWebView::QXWebView(QWidget* parent)
    : platform::View(parent)
    , m_browser(new QTextBrowser(this))
{
    // With both kinds of automatic opening off, a click does nothing but emit anchorClicked, so
    // the scheme test below cannot be bypassed.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_browser);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        if (isAllowedExternalLink(url))
            QDesktopServices::openUrl(url);
    });
}

bool QXWebView::isAllowedExternalLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("http")
            || scheme == QLatin1String("mailto"));
}

void QXWebView::loadHTMLString(const QString& html, const QUrl& baseUrl)
{
    if (baseUrl.isValid())
        m_browser->document()->setBaseUrl(baseUrl);
    m_browser->setHtml(html);
}

bool QXWebView::loadFileURL(const QString& path)
{
    QFile file(path);
    // Bundled pages are small; anything far larger is not one of them.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 8 * 1024 * 1024)
        return false;
    // The closing slash makes the base a folder: for /a/help/page.html, "x.png" resolves to
    // /a/help/x.png, whereas without it the result would be /a/x.png.
    loadHTMLString(QString::fromUtf8(file.readAll()),
        QUrl::fromLocalFile(QFileInfo(path).absolutePath() + QLatin1Char('/')));
    return true;
}

void QXWebView::resizeEvent(QResizeEvent* event)
{
    platform::View::resizeEvent(event);
    m_browser->setGeometry(rect());
}
