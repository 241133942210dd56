#pragma once

#include "platform/ui/View.h"

#include <QUrl>

class QTextBrowser;

// The information windows' page view: bundled HTML shown in a text browser that fills the view.
// Links open outside only for web and mail addresses.
class QXWebView : public platform::View {
    Q_OBJECT
public:
    explicit QXWebView(QWidget* parent = nullptr);

    void loadHTMLString(const QString& html, const QUrl& baseUrl = QUrl());
    bool loadFileURL(const QString& path);
    QTextBrowser* textBrowser() const { return m_browser; }
    // Whether a link of this kind may leave the program.
    static bool isAllowedExternalLink(const QUrl& url);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTextBrowser* m_browser;
};
