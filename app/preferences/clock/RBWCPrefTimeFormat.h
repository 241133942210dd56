#pragma once

#include "app/preferences/clock/RBPrefCommonViewGeneric.h"

class QCheckBox;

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

    QCheckBox* btnCustom() const { return m_btnCustom; }
    QCheckBox* btn24h() const { return m_btn24h; }
    QCheckBox* btnAmpm() const { return m_btnAmpm; }
    QCheckBox* btnUnix() const { return m_btnUnix; }
    QCheckBox* btnSeconds() const { return m_btnSeconds; }
    QCheckBox* btnMarsoldate() const { return m_btnMarsoldate; }

private:
    bool m_showUnixisHidden = false;
    QCheckBox* m_btnCustom;
    QCheckBox* m_btn24h;
    QCheckBox* m_btnAmpm;
    QCheckBox* m_btnUnix;
    QCheckBox* m_btnSeconds;
    QCheckBox* m_btnMarsoldate;
};
