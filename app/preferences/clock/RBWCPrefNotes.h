#pragma once

#include "app/preferences/clock/RBPrefCommonViewGeneric.h"

#include <QByteArray>

class QXTextView;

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
    QXTextView* textview() const { return m_textview; }
    // The notes follow the window colour.
    void qxUINeedRefresh() override;

private:
    void textDidChange();
    QByteArray m_dataText;
    QXTextView* m_textview;
    bool m_showing = false;
};
