#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QXBusinessHoursUnit;
class QXButtonBusinessHour;

class QXBusinessHoursUnitDelegate {
public:
    virtual ~QXBusinessHoursUnitDelegate() = default;
    virtual void ledStatusChanged(QXBusinessHoursUnit* unit) = 0;
};

// One hour row of the business-hours editor: the hour's label and the LEDs of its two half hours.
// The label follows the global 12/24-hour choice on the next complication refresh notice.
class QXBusinessHoursUnit : public QWidget {
    Q_OBJECT
public:
    explicit QXBusinessHoursUnit(int hour, QWidget* parent = nullptr);
    ~QXBusinessHoursUnit() override;

    int hour() const { return m_hour; }
    void setHour(int hour);
    QString unitKeyFirstHalf() const;
    QString unitKeySecondHalf() const;
    qint32 stateForKeyFirstHalf() const;
    qint32 stateForKeySecondHalf() const;
    void setFirstHalfHourLedcolor(qint32 status);
    void setSecondHalfHourLedcolor(qint32 status);
    void forceHourLabelUpdate();
    void changeBusinessHour(QXButtonBusinessHour* button);
    void setDelegate(QXBusinessHoursUnitDelegate* delegate) { m_delegate = delegate; }
    void removeCustomControl();

    QLabel* label() const { return m_label; }
    QXButtonBusinessHour* btnFirstHalfHour() const { return m_first; }
    QXButtonBusinessHour* btnSecondHalfHour() const { return m_second; }

private:
    static quint32 globalOptions();
    int m_hour = 0;
    QLabel* m_label = nullptr;
    QXButtonBusinessHour* m_first = nullptr;
    QXButtonBusinessHour* m_second = nullptr;
    QXBusinessHoursUnitDelegate* m_delegate = nullptr;
};
