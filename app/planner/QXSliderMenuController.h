#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;
class QXTimer;

// The planned time as text for other people: one line per clock in the user's meeting-planner
// format, put on the clipboard, dragged out of the planned-time panel or handed to a sharing
// service (here: a new e-mail). Also the time-stamp text that copy uses at live time.
class QXSliderMenuController : public QObject {
    Q_OBJECT
public:
    explicit QXSliderMenuController(QXTimer* timer = nullptr, QObject* parent = nullptr);
    ~QXSliderMenuController() override;

    // One line per chosen clock (the selected ones, else all), from the bottom clock of the list
    // up, each in the meeting-planner format at the planned time and ending with a line feed.
    // Empty without any clock.
    static QString stringToCopyPaste();
    static QString stringToCopyPasteForDate(double plannedTime);
    // The time-stamp format at the planned time, without a clock name or line feed.
    static QString stringGoToTodayToCopyPaste();
    static QString stringGoToTodayToCopyPasteForDate(double plannedTime);
    // Puts the text on the clipboard as plain text and nothing else.
    static void writeToPasteBoard(const QString& text);
    // The e-mail a sharing service writes for the text: a mailto: link whose body carries the
    // text percent-encoded, so that no character of it can end the body or add a header.
    static QUrl mailtoUrlForText(const QString& text);

    // How a link is handed to the desktop (tests replace it); an empty function restores it.
    using UrlOpener = std::function<bool(const QUrl&)>;
    static void setUrlOpener(UrlOpener opener);

    // The share menu, built afresh each time: "Copy", a separator, then the sharing services in
    // title order (disabled without any clock).
    QMenu* dynamicMenuForCopyPaste(QWidget* parent);
    // Pops the menu up 10 points under the view's origin; told when it closes.
    void openShareMenuAt(QWidget* view);
    void setMenuDidClose(std::function<void()> handler) { m_menuDidClose = std::move(handler); }

    void actionCopyPasteFromMenu();
    bool shareByEmail();
    QMenu* menu() const { return m_menu; }

private:
    QString plannedText() const;

    QPointer<QXTimer> m_timer;
    std::function<void()> m_menuDidClose;
    QPointer<QMenu> m_menu;
};
