#pragma once

#include "app/preferences/RBPrefViewGeneric.h"

class QFormLayout;
class QVBoxLayout;

// Base of the per-clock settings tabs: follows the window colour of the appearance settings, and
// lays its controls out in one column the desktop's way.
class RBPrefCommonViewGeneric : public RBPrefViewGeneric {
    Q_OBJECT
    Q_PROPERTY(qint64 windowColor READ windowColor WRITE setWindowColor)
public:
    explicit RBPrefCommonViewGeneric(QWidget* parent = nullptr);

    void attachModelToView() override;
    void removeCustomControl() override;
    qint64 windowColor() const { return m_windowColor; }
    void setWindowColor(qint64 value);

protected:
    QVBoxLayout* column() const { return m_column; }

private:
    qint64 m_windowColor = 0;
    QVBoxLayout* m_column;
};
