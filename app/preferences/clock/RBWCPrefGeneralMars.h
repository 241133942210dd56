#pragma once

#include "app/preferences/clock/RBPrefCommonViewGeneric.h"

class QCheckBox;

// The Mars tab of a clock on Mars: its own Mars time display, local mean or local true solar time.
class RBWCPrefGeneralMars : public RBPrefCommonViewGeneric {
    Q_OBJECT
public:
    explicit RBWCPrefGeneralMars(QWidget* parent = nullptr);

    void attachModelToView() override;
    void removeCustomControl() override;

    QCheckBox* btnMarsCustom() const { return m_btnMarsCustom; }
    QCheckBox* btnMarslmst() const { return m_btnMarslmst; }
    QCheckBox* btnMarsltst() const { return m_btnMarsltst; }

private:
    QCheckBox* m_btnMarsCustom;
    QCheckBox* m_btnMarslmst;
    QCheckBox* m_btnMarsltst;
};
