#pragma once

#include "app/preferences/clock/RBPrefCommonViewGeneric.h"

class QXButtonCheckBox;

// The Mars tab of a clock on Mars: its own Mars time display, local mean or local true solar time.
class RBWCPrefGeneralMars : public RBPrefCommonViewGeneric {
    Q_OBJECT
public:
    explicit RBWCPrefGeneralMars(QWidget* parent = nullptr);

    void attachModelToView() override;
    void removeCustomControl() override;

    QXButtonCheckBox* btnMarsCustom() const { return m_btnMarsCustom; }
    QXButtonCheckBox* btnMarslmst() const { return m_btnMarslmst; }
    QXButtonCheckBox* btnMarsltst() const { return m_btnMarsltst; }

private:
    QXButtonCheckBox* m_btnMarsCustom;
    QXButtonCheckBox* m_btnMarslmst;
    QXButtonCheckBox* m_btnMarsltst;
};
