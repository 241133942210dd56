#pragma once

#include "app/preferences/clock/RBPrefCommonViewGeneric.h"

class QXButtonCheckBox;

// The Time Format tab of a clock: its own display options over the global ones. A clock on Mars
// shows the Mars sol date choice in place of the Unix time.
class RBWCPrefTimeFormat : public RBPrefCommonViewGeneric {
    Q_OBJECT
    Q_PROPERTY(bool showUnixisHidden READ showUnixisHidden WRITE setShowUnixisHidden)
public:
    explicit RBWCPrefTimeFormat(QWidget* parent = nullptr);

    void attachModelToView() override;
    void removeCustomControl() override;

    bool showUnixisHidden() const { return m_showUnixisHidden; }
    void setShowUnixisHidden(bool hidden);

    QXButtonCheckBox* btnCustom() const { return m_btnCustom; }
    QXButtonCheckBox* btn24h() const { return m_btn24h; }
    QXButtonCheckBox* btnAmpm() const { return m_btnAmpm; }
    QXButtonCheckBox* btnUnix() const { return m_btnUnix; }
    QXButtonCheckBox* btnSeconds() const { return m_btnSeconds; }
    QXButtonCheckBox* btnMarsoldate() const { return m_btnMarsoldate; }

private:
    bool m_showUnixisHidden = false;
    QXButtonCheckBox* m_btnCustom;
    QXButtonCheckBox* m_btn24h;
    QXButtonCheckBox* m_btnAmpm;
    QXButtonCheckBox* m_btnUnix;
    QXButtonCheckBox* m_btnSeconds;
    QXButtonCheckBox* m_btnMarsoldate;
};
