#pragma once

#include "app/preferences/clock/RBPrefCommonViewGeneric.h"

#include <QByteArray>

class QPlainTextEdit;

// The Notes tab of a clock: free text, written back whole at every change.
class RBWCPrefNotes : public RBPrefCommonViewGeneric {
    Q_OBJECT
    Q_PROPERTY(QByteArray dataText READ dataText WRITE setDataText)
public:
    explicit RBWCPrefNotes(QWidget* parent = nullptr);

    void attachModelToView() override;
    void removeCustomControl() override;

    QByteArray dataText() const { return m_dataText; }
    void setDataText(const QByteArray& data);
    QPlainTextEdit* textview() const { return m_textview; }

private:
    void textDidChange();
    QByteArray m_dataText;
    QPlainTextEdit* m_textview;
    bool m_showing = false;
};
