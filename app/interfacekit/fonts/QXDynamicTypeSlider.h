#pragma once

#include "app/interfacekit/views/QXViewLight.h"

#include <QPointer>

#include <QSlider>

// The twelve-step text-size slider of the accessibility settings. The settings pane binds
// `selectedCategory` to a category of the accessibility settings model; moving the slider sets
// the category, which the binding writes back.
class QXDynamicTypeSlider : public QXViewLight {
    Q_OBJECT
    Q_PROPERTY(QString selectedCategory READ selectedCategory WRITE setSelectedCategory NOTIFY
            selectedCategoryChanged)
public:
    static constexpr const char* textSizeKey = "Text size";
    static constexpr const char* dimmedKey = "dimmed";

    explicit QXDynamicTypeSlider(QWidget* parent = nullptr);

    QString selectedCategory() const { return m_selectedCategory; }
    void setSelectedCategory(const QString& category);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QSlider* slider() const { return m_slider; }
    double lastDoubleValue() const { return m_lastDoubleValue; }

    // Connects every slider among the subviews to this view; the last one found is the one read.
    void internalSliderMappingAndActions();
    // The slider moved: after a hop through a background thread, the category follows on the
    // main thread (only when the whole position changed).
    void actionChangeDynamicType();
    void updateCategoryFromValue(double position);
    void updateValueFromCategory();

    // The step the slider's action takes once back on the main thread.
    void applyPositionForTesting(double value) { applyPosition(value); }

    QString accessibilityLabel() const;
    void accessibilityPerformIncrement();
    void accessibilityPerformDecrement();

signals:
    void selectedCategoryChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateAccessibility();
    void applyPosition(double value);

    QPointer<QSlider> m_slider;
    double m_lastDoubleValue = -1;
    bool m_enabled = true;
    QString m_selectedCategory;
};
