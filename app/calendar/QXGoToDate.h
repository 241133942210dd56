#pragma once

#include "platform/core/Date.h"

#include "app/interfacekit/buttons/QXTodayTextButton.h"
#include "app/interfacekit/pickers/QXDatePicker.h"
#include "app/interfacekit/text/QXLabel.h"

#include <QPointer>
#include <QWidget>

class QXDatePicker;
class QXOkCancelButton;

// The small panel in which the user picks a day for the calendar to show: a title, a date picker
// with its label, Cancel and Show. Show (or Return) posts the picked day for the calendar and
// closes the panel; Cancel only closes it.
class QXGoToDate : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelHeight = 130;

    explicit QXGoToDate(QWidget* parent = nullptr);
    ~QXGoToDate() override;

    void initCustomControl();
    void removeCustomControl();
    void qxUINeedRefresh();
    void actionOk();
    void actionCancel();

    QXDatePicker* datePicker() const { return m_datePicker; }
    QXOkCancelButton* okButton() const { return m_btnOk; }
    QXOkCancelButton* cancelButton() const { return m_btnCancel; }
    QXBCLabel* titleLabel() const { return m_labelTitle; }
    QXBCLabel* dateLabel() const { return m_labelDate; }
    // The least width that shows title, date label, picker and buttons whole at the current text
    // size; the container makes the panel at least this wide when its window allows.
    int minimumContentWidth() const;
    QString titleText() const;
    QString dateLabelText() const;
    // The day the picker opens on: the start of the planned day, moved so that the picker, which
    // reads dates in the system zone, shows the day the reference clock counts.
    static platform::Date initialPickerDate(double plannedDate);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeMembers();
    void restyleLabels();
    void claimWindowKeys();
    QRectF innerRect() const;

    QPointer<QXBCLabel> m_labelTitle;
    QPointer<QXBCLabel> m_labelDate;
    QPointer<QXDatePicker> m_datePicker;
    QPointer<QXOkCancelButton> m_btnCancel;
    QPointer<QXOkCancelButton> m_btnOk;
};
