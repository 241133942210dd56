#pragma once

#include "app/preferences/clock/RBPrefCommonViewGeneric.h"

class QXButtonCheckBox;
class QXTextField;

// The General tab of a clock: its alias (written at every keystroke), whether the calendar shows
// its days off and whether it is the menu bar's clock (neither for a clock on Mars).
class RBWCPrefGeneral : public RBPrefCommonViewGeneric {
    Q_OBJECT
    Q_PROPERTY(QString cityAliasName READ cityAliasName WRITE setCityAliasName)
    Q_PROPERTY(bool isShowDaysOffEnabled READ isShowDaysOffEnabled WRITE setIsShowDaysOffEnabled)
    Q_PROPERTY(bool isCityInMenubarEnabled READ isCityInMenubarEnabled WRITE setIsCityInMenubarEnabled)
public:
    explicit RBWCPrefGeneral(QWidget* parent = nullptr);

    void attachModelToView() override;
    void removeCustomControl() override;

    QString cityAliasName() const { return m_cityAliasName; }
    void setCityAliasName(const QString& value);
    bool isShowDaysOffEnabled() const { return m_isShowDaysOffEnabled; }
    void setIsShowDaysOffEnabled(bool value);
    bool isCityInMenubarEnabled() const { return m_isCityInMenubarEnabled; }
    void setIsCityInMenubarEnabled(bool value);

    QXTextField* labelCityName() const { return m_labelCityName; }
    QXButtonCheckBox* btnShowDaysOff() const { return m_btnShowDaysOff; }
    QXButtonCheckBox* btnInMenuBar() const { return m_btnInMenuBar; }

private:
    QString m_cityAliasName;
    bool m_isShowDaysOffEnabled = true;
    bool m_isCityInMenubarEnabled = true;
    QXTextField* m_labelCityName;
    QXButtonCheckBox* m_btnShowDaysOff;
    QXButtonCheckBox* m_btnInMenuBar;
};
