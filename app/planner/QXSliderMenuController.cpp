/*
 * Builds the text for the planned time and offers it through a share menu.
 * stringToCopyPasteForDate does the main work from the clock list, the selection and the preferred
 * format; the menu's Copy and Email actions both get their text from it through plannedText when
 * they are triggered, so they use the time planned at that moment and not the one at which the
 * menu was built. The static functions without a date read the shared timer, while the menu uses
 * the controller's own timer if it has one.
 */
#include "app/planner/QXSliderMenuController.h"

#include "app/core/cityname/ZVCityNameProvider.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/timesource/QXTimer.h"
#include "app/core/tokens/QXDateTimeFormatterTokens.h"
#include "app/core/worldclocks/ZVClockUnitClockTimeZoneObject.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/buttons/QXTodayTextButton.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QMimeData>

namespace {
// One opener for the whole process, created on first use. It starts empty, which makes
// shareByEmail use the desktop's own handler.
QXSliderMenuController::UrlOpener& urlOpener()
{
    static QXSliderMenuController::UrlOpener opener;
    return opener;
}

QVariantList meetingPlannerFormat()
{
    RBPrefTimeFormatModel* model = QXPreferencesModel::sharedInstance().clockModel();
    // Without a clock settings model the default format is used, so the text can still be built.
    return model ? model->meetingPlannerFormatInUse() : RBPrefTimeFormatModel::defaultMeetingPlannerFormat();
}

QVariantList timeStampFormat()
{
    RBPrefTimeFormatModel* model = QXPreferencesModel::sharedInstance().clockModel();
    return model ? model->timeStampFormatInUse() : RBPrefTimeFormatModel::defaultTimeStampFormat();
}
} // namespace

QXSliderMenuController::QXSliderMenuController(QXTimer* timer, QObject* parent)
    : QObject(parent)
    , m_timer(timer)
{
}

QString QXSliderMenuController::plannedText() const
{
    return stringToCopyPasteForDate((m_timer ? *m_timer : QXTimer::sharedTimer()).date());
}

QXSliderMenuController::~QXSliderMenuController()
{
    // The menu is a child of the widget it was opened for and may have gone with it; the QPointer
    // is null then and the delete does nothing.
    delete m_menu;
}

QString QXSliderMenuController::stringToCopyPaste()
{
    return stringToCopyPasteForDate(QXTimer::sharedTimer().date());
}

QString QXSliderMenuController::stringToCopyPasteForDate(double plannedTime)
{
    ZVWorldClocksModel& model = ZVWorldClocksModel::sharedInstance();
    const QStringList order = model.worldClocksOrder();
    QStringList chosen = model.worldClockSelected();
    // No selection means that all clocks are wanted.
    if (chosen.isEmpty())
        chosen = order;
    const QVariantList format = meetingPlannerFormat();
    const platform::Date date(plannedTime);
    QString text;
    // Walking the list, not the selection, fixes the order of the lines: with clocks A, B, C and A
    // and C selected, the text has C first and then A. A selected identifier that is no longer in
    // the list adds nothing.
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        if (!chosen.contains(*it))
            continue;
        const auto zone = model.timeZoneObjectForBundleIdentifier(*it);
        // A clock without a time zone object has no formatter to write its line with, so it is
        // left out.
        if (!zone)
            continue;
        const QString name = ZVCityNameProvider::cityNameForData(model.recordForBundleIdentifier(*it));
        text += QXDateTimeFormatterTokens::exportStringForClockNameWithDateFormatterWithFormatForDate(
                    name, zone->unitClockUSPosixFormatter(), format, date)
            + QLatin1Char('\n');
    }
    return text;
}

QString QXSliderMenuController::stringGoToTodayToCopyPaste()
{
    return QXTimeStampText::stringGoToTodayToCopyPaste();
}

QString QXSliderMenuController::stringGoToTodayToCopyPasteForDate(double plannedTime)
{
    // The empty name makes this the bare time stamp, with no clock in front.
    return QXDateTimeFormatterTokens::exportStringForClockNameWithDateFormatterWithFormatForDate(QString(),
        QXDateTimeFormatter::sharedInstance().timeDateFormatter(), timeStampFormat(),
        platform::Date(plannedTime));
}

void QXSliderMenuController::writeToPasteBoard(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

// For example, "A & B" followed by a line feed becomes "A%20%26%20B%0A" after "body=". The text is
// encoded before the link is put together, so fromEncoded must get it in that form.
QUrl QXSliderMenuController::mailtoUrlForText(const QString& text)
{
    // Every character but the unreserved ones is encoded, so "&", "#", "?" or a line break in a
    // clock's name stay part of the body.
    return QUrl::fromEncoded("mailto:?body=" + QUrl::toPercentEncoding(text), QUrl::StrictMode);
}

void QXSliderMenuController::setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

QMenu* QXSliderMenuController::dynamicMenuForCopyPaste(QWidget* parent)
{
    // Each call deletes the previous menu, so a pointer returned earlier must not be used after
    // this.
    delete m_menu;
    m_menu = new QMenu(parent);
    m_menu->setObjectName(QStringLiteral("copypaste"));
    m_menu->setTitle(QStringLiteral("copypaste"));
    QAction* copy = m_menu->addAction(QXMessagesObject::QXLocalizeString(QStringLiteral("Copy")));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copy->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    connect(copy, &QAction::triggered, this, &QXSliderMenuController::actionCopyPasteFromMenu);
    m_menu->addSeparator();
    QAction* mail = m_menu->addAction(QIcon::fromTheme(QStringLiteral("mail-send")),
        QXMessagesObject::QXLocalizeString(QStringLiteral("Email")));
    // Nothing to share without a clock.
    const bool anyClock = !plannedText().isEmpty();
    mail->setEnabled(anyClock);
    if (anyClock)
        connect(mail, &QAction::triggered, this, &QXSliderMenuController::shareByEmail);
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        // The handler is looked up when the menu closes, so one set after the menu was built is
        // still called.
        if (m_menuDidClose)
            m_menuDidClose();
    });
    return m_menu;
}

void QXSliderMenuController::openShareMenuAt(QWidget* view)
{
    if (!view)
        return;
    QMenu* menu = dynamicMenuForCopyPaste(view);
    // popup returns at once while the menu stays open, which is why the menu is held in m_menu.
    // The point is 10 below the view's bottom edge: for a view 30 high it is y 40 in the view's
    // coordinates.
    menu->popup(view->mapToGlobal(QPoint(0, view->height() + 10)));
}

void QXSliderMenuController::actionCopyPasteFromMenu()
{
    writeToPasteBoard(plannedText());
}

bool QXSliderMenuController::shareByEmail()
{
    const QUrl url = mailtoUrlForText(plannedText());
    // The result is whatever the opener or the desktop reports; when the Email entry triggers
    // this, the result is dropped.
    return urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url);
}
