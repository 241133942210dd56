#include "app/calendar/QXGoToDate.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/buttons/QXTodayTextButton.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/pickers/QXDatePicker.h"
#include "app/interfacekit/text/QXAttributedString.h"
#include "app/interfacekit/text/QXLabel.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "platform/core/NotificationCenter.h"
#include "platform/time/TimeZone.h"
#include "platform/ui/hotkey/KeyTable.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kShadowMargin = 3;
constexpr double kButtonGap = 15;
constexpr double kMinimumButtonGap = 4;
// The least room on each side of a button's title.
constexpr double kButtonTitleInset = 6;
// The date label keeps this much room from the panel's leading edge.
constexpr double kDateLabelLeading = 20;
constexpr double kTitleTop = 16;
constexpr double kTitleToPicker = 14;
constexpr double kButtonsBottom = 16;
// What the default text size leaves between the picker and the buttons, at the least.
constexpr double kMinimumPickerToButtons = 8;

QXAttributedString styled(const QString& text, const QXTextAttributes& style)
{
    return QXAttributedString(text, style);
}
} // namespace

QXGoToDate::QXGoToDate(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Go to date panel"));
    setFocusPolicy(Qt::StrongFocus);
}

QXGoToDate::~QXGoToDate()
{
    removeCustomControl();
}

platform::Date QXGoToDate::initialPickerDate(double plannedDate)
{
    auto& engine = QXDateCalendarTimeZone::sharedInstance();
    const platform::Date planned(plannedDate);
    return engine.adjustDateToCurrentTimeZoneDate(engine.roundDate(planned).value_or(planned));
}

void QXGoToDate::initCustomControl()
{
    if (m_datePicker)
        return;
    m_labelTitle = new QXBCLabel(this);
    m_labelDate = new QXBCLabel(this);
    restyleLabels();
    // The kit's labels follow the window colour from here on.
    m_labelTitle->initControl();
    m_labelDate->initControl();
    restyleLabels();
    m_datePicker = new QXDatePicker(this);
    // The picker reads its dates in the system zone: the day shown is the day given above.
    platform::Calendar system = QXDateCalendarTimeZone::sharedInstance().calendar();
    system.setTimeZone(platform::TimeZone::system());
    m_datePicker->setCalendar(system);
    m_datePicker->setDateValue(initialPickerDate(QXTimer::sharedTimer().date()));
    m_btnCancel = new QXOkCancelButton(this);
    m_btnCancel->setTitle(QXMessagesObject::QXLocalizeString(QStringLiteral("Cancel")));
    m_btnCancel->addTargetWithActionForControlEvents(this, [this](QXButton*) { actionCancel(); });
    m_btnOk = new QXOkCancelButton(this);
    m_btnOk->setIsOkButton(true);
    m_btnOk->setTitle(QXMessagesObject::QXLocalizeString(QStringLiteral("Show")));
    m_btnOk->addTargetWithActionForControlEvents(this, [this](QXButton*) { actionOk(); });
    // Set up as text buttons: their own fill, title colour and corners, which follow the window
    // colour from here on.
    m_btnCancel->initControl();
    m_btnOk->initControl();
    for (QWidget* member : { static_cast<QWidget*>(m_labelTitle.data()), static_cast<QWidget*>(m_labelDate.data()),
             static_cast<QWidget*>(m_datePicker.data()), static_cast<QWidget*>(m_btnCancel.data()),
             static_cast<QWidget*>(m_btnOk.data()) })
        member->show();
    // Whoever gives the panel the focus gives it to the picker, which takes the keys.
    setFocusProxy(m_datePicker);
    setTabOrder(m_datePicker, m_btnCancel);
    setTabOrder(m_btnCancel, m_btnOk);
    claimWindowKeys();
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(ZVNotices::needRefresh),
        [this](const platform::Notification&) { qxUINeedRefresh(); });
    // A text-size change restyles the labels in their own role first; the panel's styles follow.
    center.addObserver(this, QString::fromLatin1(ZVNotices::needRefreshDueToDynamicFont),
        [this](const platform::Notification&) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    restyleLabels();
                    placeMembers();
                },
                Qt::QueuedConnection);
        });
    placeMembers();
    qxUINeedRefresh();
}

void QXGoToDate::removeCustomControl()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_datePicker) {
        m_datePicker->removeControl();
        delete m_datePicker;
    }
    delete m_btnCancel;
    delete m_btnOk;
    delete m_labelTitle;
    delete m_labelDate;
}

void QXGoToDate::restyleLabels()
{
    if (!m_labelTitle || !m_labelDate)
        return;
    const auto& texts = QXTextAttribute::sharedInstance();
    const std::pair<QXBCLabel*, QXAttributedString> labels[] = {
        { m_labelTitle, styled(titleText(), texts.complicationGoToDateTitle()) },
        { m_labelDate, styled(dateLabelText(), texts.complicationGoToDateDate()) },
    };
    for (const auto& [label, text] : labels) {
        if (const auto font = text.firstRunAttributes().font)
            label->setFont(*font);
        label->setAttributedStringValue(text);
        // Recoloured for the current window colour.
        label->qxUINeedRefresh();
    }
}

void QXGoToDate::claimWindowKeys()
{
    // The window turns arrows, Return and the brackets into calendar and clock moves before the
    // focused control sees them; while this panel is up they belong to it and its picker.
    QList<QKeyCombination> keys;
    const Qt::Key owned[]
        = { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Return, Qt::Key_Enter,
              Qt::Key_BracketLeft, Qt::Key_BracketRight, Qt::Key_BraceLeft, Qt::Key_BraceRight };
    const Qt::KeyboardModifier modifiers[]
        = { Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier };
    for (const Qt::Key key : owned) {
        for (int set = 0; set < 16; ++set) {
            Qt::KeyboardModifiers held;
            for (int bit = 0; bit < 4; ++bit)
                if (set & (1 << bit))
                    held |= modifiers[bit];
            keys.append(QKeyCombination(held, key));
        }
    }
    platform::KeyTable::setOwnCombinations(this, keys);
    for (QWidget* member : findChildren<QWidget*>())
        platform::KeyTable::setOwnCombinations(member, keys);
}

void QXGoToDate::qxUINeedRefresh()
{
    restyleLabels();
    if (m_btnOk)
        m_btnOk->qxUINeedRefresh();
    if (m_btnCancel)
        m_btnCancel->qxUINeedRefresh();
    update();
}

QString QXGoToDate::titleText() const
{
    return QXMessagesObject::QXLocalizeString(QStringLiteral("Go to Date"));
}

QString QXGoToDate::dateLabelText() const
{
    return QXMessagesObject::QXLocalizeTitledString(QStringLiteral("Date"));
}

QRectF QXGoToDate::innerRect() const
{
    return QRectF(rect()).adjusted(kShadowMargin, 1, -kShadowMargin, -kShadowMargin);
}

int QXGoToDate::minimumContentWidth() const
{
    if (!m_datePicker)
        return 0;
    const double pickerRow = 2 * kDateLabelLeading + m_labelDate->intrinsicContentSize().width() + 8
        + m_datePicker->intrinsicContentSize().width();
    const double title = m_labelTitle->intrinsicContentSize().width() + 2 * kDateLabelLeading;
    return int(std::ceil(std::max(pickerRow, title) + 2 * kShadowMargin));
}

void QXGoToDate::placeMembers()
{
    if (!m_datePicker)
        return;
    const QRectF inner = innerRect();
    const QSizeF titleSize = m_labelTitle->intrinsicContentSize();
    const QSizeF labelSize = m_labelDate->intrinsicContentSize();
    QSizeF picker = m_datePicker->intrinsicContentSize();
    if (picker.width() <= 0)
        picker = QSizeF(110, 22);
    // The gaps above the title, between title and picker, between picker and buttons and below the
    // buttons shrink alike when a large text size leaves the panel's height short.
    const double buttonHeight = std::ceil(m_btnOk->intrinsicContentSize().height());
    const double spare = inner.height() - titleSize.height() - picker.height() - buttonHeight;
    const double fit = std::clamp(spare / (kTitleTop + kTitleToPicker + kMinimumPickerToButtons + kButtonsBottom), 0.0, 1.0);
    const double titleTop = kTitleTop * fit;
    const double buttonsBottom = kButtonsBottom * fit;
    const double pickerTop = inner.top() + titleTop + titleSize.height() + kTitleToPicker * fit;
    double pickerLeft = inner.center().x() - picker.width() / 2;
    // The label keeps 20 points from the leading edge; the picker moves over when space is short.
    pickerLeft = std::max(pickerLeft, inner.left() + kDateLabelLeading + labelSize.width() + 8);
    QRectF pickerRect(pickerLeft, pickerTop, picker.width(), picker.height());
    QRectF titleRect(inner.center().x() - titleSize.width() / 2, inner.top() + titleTop, titleSize.width() + 1,
        titleSize.height());
    QRectF labelRect(pickerRect.left() - 8 - labelSize.width(), pickerRect.center().y() - labelSize.height() / 2,
        labelSize.width() + 1, labelSize.height());
    if (layoutDirection() == Qt::RightToLeft) {
        pickerRect.moveLeft(width() - pickerRect.right());
        labelRect.moveLeft(width() - labelRect.right());
    }
    m_datePicker->setGeometry(pickerRect.toAlignedRect());
    m_labelTitle->setGeometry(titleRect.toAlignedRect());
    m_labelDate->setGeometry(labelRect.toAlignedRect());
    // Both buttons are as wide as the wider one wants, as long as the pair keeps the same margin
    // on both sides; in a narrow panel or at a large text size they give up their padding first,
    // then their gaps, never their titles.
    const QSizeF ok = m_btnOk->intrinsicContentSize();
    const double natural = std::max(ok.width(), m_btnCancel->intrinsicContentSize().width());
    const double titles = std::max(QFontMetricsF(m_btnOk->titleFont()).horizontalAdvance(m_btnOk->title()),
                              QFontMetricsF(m_btnCancel->titleFont()).horizontalAdvance(m_btnCancel->title()))
        + 2 * kButtonTitleInset;
    const double buttonWidth
        = std::ceil(std::max(std::min(natural, (inner.width() - 3 * kButtonGap) / 2), titles));
    const double gap = std::clamp((inner.width() - 2 * buttonWidth) / 3, kMinimumButtonGap, kButtonGap);
    QRectF okRect(
        inner.right() - gap - buttonWidth, inner.bottom() - buttonsBottom - buttonHeight, buttonWidth, buttonHeight);
    QRectF cancelRect(okRect.left() - gap - buttonWidth, okRect.top(), buttonWidth, buttonHeight);
    if (layoutDirection() == Qt::RightToLeft) {
        okRect.moveLeft(width() - okRect.right());
        cancelRect.moveLeft(width() - cancelRect.right());
    }
    m_btnOk->setGeometry(okRect.toAlignedRect());
    m_btnCancel->setGeometry(cancelRect.toAlignedRect());
    update();
}

void QXGoToDate::resizeEvent(QResizeEvent*)
{
    placeMembers();
}

void QXGoToDate::showEvent(QShowEvent*)
{
    if (m_datePicker)
        m_datePicker->setFocus(Qt::OtherFocusReason);
}

void QXGoToDate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = innerRect();
    // A soft shadow under the panel, then the panel in the window's own colour.
    for (int i = 3; i >= 1; --i) {
        QPainterPath shade;
        shade.addRoundedRect(inner.adjusted(-i, -i + 1, i, i + 1), 4 + i, 4 + i);
        painter.fillPath(shade, QColor(0, 0, 0, 18));
    }
    QPainterPath panel;
    panel.addRoundedRect(inner, 4, 4);
    painter.fillPath(panel, QXColor::backgroundColorColoredNoTransparency());
}

void QXGoToDate::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        actionOk();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        actionCancel();
        return;
    }
    // What the picker and buttons leave stays here: the window behind the veil gets no keys.
    const bool focusKey = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (focusKey)
        QWidget::keyPressEvent(event);
    else
        event->accept();
}

void QXGoToDate::actionOk()
{
    if (m_datePicker)
        platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(ZVNotices::goToDate), nullptr,
            QVariantMap { { QStringLiteral("date"), m_datePicker->dateValue().timeIntervalSince1970() } });
    if (ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel())
        menus->setIsGoToDateVisible(false);
}

void QXGoToDate::actionCancel()
{
    if (ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel())
        menus->setIsGoToDateVisible(false);
}
