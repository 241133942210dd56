/*
 * A right-aligned number field with a caption beside it, for a length in minutes. Each edit by the
 * user is turned into a number by durationForText, written back to the field and announced with
 * durationEdited. A value set from code goes through setDuration alone, which applies no bounds
 * and sends no signal.
 */
#include "app/preferences/panes/QXTakeABreakCustom.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <limits>

QXTakeABreakCustom::QXTakeABreakCustom(const QString& caption, QWidget* parent)
    : QXViewLight(parent)
{
    m_field = new QLineEdit(this);
    m_field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), m_field));
    m_field->setFixedWidth(m_field->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    m_caption = new QLabel(caption, this);
    m_caption->setBuddy(m_field);
    m_field->setAccessibleDescription(caption);
    setFocusProxy(m_field);
    // textEdited is sent for the user's edits but not for setText, so the rewriting in setDuration
    // does not lead back here.
    connect(m_field, &QLineEdit::textEdited, this, &QXTakeABreakCustom::controlTextDidChange);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// With bounds of 5 and 60, "90" gives 60, "-3" gives 5, "3" stays 3 and "12x" gives 12, as reading
// stops at the first character that is not a digit.
qint64 QXTakeABreakCustom::durationForText(const QString& text, qint64 minDuration, qint64 maxDuration)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return -1;
    // The integer the text begins with; digits beyond what a number holds saturate.
    int at = 0;
    const bool negative = trimmed.startsWith(QLatin1Char('-'));
    if (negative || trimmed.startsWith(QLatin1Char('+')))
        at = 1;
    qint64 value = 0;
    for (; at < trimmed.size() && trimmed.at(at).isDigit(); ++at) {
        const int digit = trimmed.at(at).digitValue();
        // Tested before multiplying, so that value * 10 + digit cannot overflow.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) {
            value = std::numeric_limits<qint64>::max();
            break;
        }
        value = value * 10 + digit;
    }
    if (negative && value > 0)
        return minDuration;
    return std::min(value, maxDuration);
}

void QXTakeABreakCustom::setDuration(qint64 minutes)
{
    m_duration = minutes;
    // Both -1 and 0 show as an empty field, while m_duration keeps the number itself.
    const QString text = minutes < 1 ? QString() : QString::number(quint64(minutes));
    // Setting the same text again would still send the cursor to the end of the field.
    if (m_field->text() != text)
        m_field->setText(text);
}

void QXTakeABreakCustom::controlTextDidChange()
{
    setDuration(durationForText(m_field->text(), m_min, m_max));
    emit durationEdited(m_duration);
}

QSize QXTakeABreakCustom::sizeHint() const
{
    const QSize field = m_field->sizeHint();
    const QSize caption = m_caption->sizeHint();
    return QSize(m_field->width() + 6 + caption.width(), std::max(field.height(), caption.height()));
}

void QXTakeABreakCustom::resizeEvent(QResizeEvent* event)
{
    QXViewLight::resizeEvent(event);
    const int h = height();
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const int fieldWidth = m_field->width();
    const int captionWidth = m_caption->sizeHint().width();
    // With a width of 200, a field of 60 and a caption of 80, they start at 0 and 66 from left to
    // right, and at 140 and 54 from right to left.
    m_field->setGeometry(rightToLeft ? width() - fieldWidth : 0, 0, fieldWidth, h);
    m_caption->setGeometry(
        rightToLeft ? width() - fieldWidth - 6 - captionWidth : fieldWidth + 6, 0, captionWidth, h);
}
