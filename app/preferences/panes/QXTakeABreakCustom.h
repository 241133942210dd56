#pragma once

#include "app/interfacekit/views/QXViewLight.h"

class QLineEdit;
class QLabel;

// A length in minutes typed by the user, kept within its bounds as it is typed: an empty field is
// −1 (the preset's default then applies), a value above the maximum becomes the maximum at once,
// a negative one the minimum. A positive value below the minimum stays as typed.
class QXTakeABreakCustom : public QXViewLight {
    Q_OBJECT
    Q_PROPERTY(qint64 duration READ duration WRITE setDuration NOTIFY durationEdited)
public:
    explicit QXTakeABreakCustom(const QString& caption, QWidget* parent = nullptr);

    // The length a typed text stands for, within the bounds.
    static qint64 durationForText(const QString& text, qint64 minDuration, qint64 maxDuration);

    qint64 minDuration() const { return m_min; }
    void setMinDuration(qint64 minutes) { m_min = minutes; }
    qint64 maxDuration() const { return m_max; }
    void setMaxDuration(qint64 minutes) { m_max = minutes; }
    qint64 duration() const { return m_duration; }
    void setDuration(qint64 minutes);
    QLineEdit* textfield() const { return m_field; }
    void controlTextDidChange();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The user typed: the new length.
    void durationEdited(qint64 minutes);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* m_field = nullptr;
    QLabel* m_caption = nullptr;
    qint64 m_min = 1;
    qint64 m_max = 60;
    qint64 m_duration = -1;
};
