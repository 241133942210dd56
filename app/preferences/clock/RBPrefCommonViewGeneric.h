#pragma once

#include "app/preferences/RBPrefViewGeneric.h"

class QFormLayout;
class QVBoxLayout;
class QXBCLabel;
class QXButtonCheckBox;
class QXTextField;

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

    // The tabs' controls, drawn in the label colours of the window colour so that they read on
    // the pop-up whatever that colour is.
    static QXButtonCheckBox* makeCheckBox(const QString& title, QWidget* parent);
    static QXBCLabel* makeLabel(const QString& text, QWidget* parent);
    static QXTextField* makeTextField(const QString& accessibleName, QWidget* parent);

protected:
    QVBoxLayout* column() const { return m_column; }
    // A dependent option, indented under the one it belongs to.
    void addIndented(QWidget* control);

private:
    qint64 m_windowColor = 0;
    QVBoxLayout* m_column;
};
