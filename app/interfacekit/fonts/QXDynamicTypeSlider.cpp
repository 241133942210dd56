/*
 * Wraps a slider and keeps its position and a category name in step, in both directions. A move by
 * the user travels through actionChangeDynamicType, applyPosition and updateCategoryFromValue to
 * setSelectedCategory, which announces it. A category set from code enters at setSelectedCategory
 * and moves the slider with its signals blocked, so the two directions can't chase each other.
 */
#include "app/interfacekit/fonts/QXDynamicTypeSlider.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/fonts/QXDynamicFontCommon.h"
#include "platform/core/Dispatch.h"

#include <QAccessible>
#include <QSlider>
#include <cmath>

namespace {
QString defaultCategory()
{
    return QString::fromLatin1(
        QXDynamicFontCommon::categoryNames[QXDynamicFontCommon::defaultCategoryPosition]);
}
} // namespace

QXDynamicTypeSlider::QXDynamicTypeSlider(QWidget* parent)
    : QXViewLight(parent)
    , m_selectedCategory(defaultCategory())
{
    // The settings pane's slider: twelve positions with tick marks.
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setRange(0, 11);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    // The order matters: this call finds the child slider made above and fills m_slider, which the
    // next two calls use to set the position and then describe it.
    internalSliderMappingAndActions();
    updateValueFromCategory();
    updateAccessibility();
}

void QXDynamicTypeSlider::internalSliderMappingAndActions()
{
    for (QSlider* slider : findChildren<QSlider*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Dropping earlier connections first lets this run again without one move triggering the
        // action twice.
        disconnect(slider, nullptr, this, nullptr);
        connect(slider, &QSlider::valueChanged, this, [this] { actionChangeDynamicType(); });
        m_slider = slider;
    }
}

void QXDynamicTypeSlider::resizeEvent(QResizeEvent* event)
{
    QXViewLight::resizeEvent(event);
    if (m_slider)
        m_slider->setGeometry(rect());
}

void QXDynamicTypeSlider::setSelectedCategory(const QString& category)
{
    // Only a null string becomes the default. An empty or unknown name is kept as given, while the
    // slider shows the default position 3.
    m_selectedCategory = category.isNull() ? defaultCategory() : category;
    updateValueFromCategory();
    updateAccessibility();
    // Emitted on every call, even for the same category, and last, so that listeners find slider
    // and label already updated.
    emit selectedCategoryChanged();
}

void QXDynamicTypeSlider::updateValueFromCategory()
{
    int position = QXDynamicFontCommon::positionForCategory(m_selectedCategory);
    if (position < 0)
        position = QXDynamicFontCommon::defaultCategoryPosition;
    m_lastDoubleValue = position;
    if (m_slider) {
        // Without the blocker, setValue would emit valueChanged and start the user's route again.
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(position);
    }
}

void QXDynamicTypeSlider::actionChangeDynamicType()
{
    // The hop lets the slider finish its own tracking before the settings and every view change.
    QPointer<QXDynamicTypeSlider> self(this);
    // The view may be destroyed before the inner block runs, hence the guarded pointer. The slider
    // is read on arrival, not when it moved: after quick steps to 4 and 5, the first block may
    // already apply 5 and the second then finds nothing to change.
    platform::Dispatch::background([self] {
        platform::Dispatch::mainQueue([self] {
            if (self && self->m_slider)
                self->applyPosition(self->m_slider->value());
        });
    });
}

void QXDynamicTypeSlider::applyPosition(double value)
{
    // Fractions are cut, so 4.7 counts as 4 and does nothing if 4 was the last position.
    const double position = std::trunc(value);
    if (position == m_lastDoubleValue)
        return;
    updateCategoryFromValue(position);
    m_lastDoubleValue = position;
}

void QXDynamicTypeSlider::updateCategoryFromValue(double position)
{
    // Going through the signed type keeps a negative position defined and makes it a huge index,
    // so the one test against 11 covers both ends.
    const auto index = static_cast<quint64>(static_cast<qint64>(position));
    setSelectedCategory(
        index > 11 ? defaultCategory() : QString::fromLatin1(QXDynamicFontCommon::categoryNames[index]));
}

void QXDynamicTypeSlider::setEnabled(bool enabled)
{
    // The flag is set before updateAccessibility, whose label reads it to add the dimmed text.
    m_enabled = enabled;
    qxSetAlphaValue(enabled ? 1.0 : 0.7);
    if (m_slider)
        m_slider->setEnabled(enabled);
    updateAccessibility();
}

void QXDynamicTypeSlider::updateAccessibility()
{
    // The keyboard lands on the wrapped slider: it tells the size and the state too, beside the
    // name its pane gives it.
    setAccessibleName(accessibilityLabel());
    if (m_slider)
        m_slider->setAccessibleDescription(accessibilityLabel());
}

QString QXDynamicTypeSlider::accessibilityLabel() const
{
    const double position = m_slider ? m_slider->value() : m_lastDoubleValue;
    // Position 6 counts as 100 %, so the default 3 reads 50 % and the top position 11 reads 183 %.
    const QString percent = QString::asprintf("%.0f %%", position / 6.0 * 100.0);
    return QXMessagesObject::QXLocalizeString(QString::fromLatin1(textSizeKey)) + QStringLiteral(", ")
        + percent + QStringLiteral(", ")
        + (m_enabled ? QString() : QXMessagesObject::QXLocalizeString(QString::fromLatin1(dimmedKey)));
}

void QXDynamicTypeSlider::accessibilityPerformIncrement()
{
    // Stepping the slider emits valueChanged, so the category follows by the same route as a drag;
    // at the end of the range nothing happens.
    if (m_slider)
        m_slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void QXDynamicTypeSlider::accessibilityPerformDecrement()
{
    if (m_slider)
        m_slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
}
