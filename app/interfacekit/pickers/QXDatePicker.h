#pragma once

#include "app/interfacekit/views/QXViewLight.h"
#include "platform/core/Date.h"
#include "platform/time/Calendar.h"

#include <QFont>
#include <functional>

// The program's date field, drawn by the kit: fields (day, month, year; optionally hour, minute
// and AM/PM) with a stepper, or a month grid. It edits a date in its calendar's zone, by default
// the reference zone of the calendar engine, so the day picked is a day of the reference clock.
// Keyboard: Tab reaches it, Left/Right move between fields (or days in the grid), Up/Down step the
// field (or move a week), digits type into the field, Space/Return confirm a grid day.
class QXDatePicker : public QXViewLight {
    Q_OBJECT
    Q_PROPERTY(qint64 windowColor READ windowColor WRITE setWindowColor)
public:
    enum Element : unsigned { YearMonthDay = 0x1, HourMinute = 0x2, HourMinuteSecond = 0x4 };
    enum class Style { TextFieldAndStepper, ClockAndCalendar };
    enum class Field { Day, Month, Year, Hour, Minute, Second, AmPm };
    using Action = std::function<void(QXDatePicker* sender)>;

    explicit QXDatePicker(QWidget* parent = nullptr);
    ~QXDatePicker() override;

    bool acceptsFirstResponder() const { return true; }
    void modifyLook();
    void initControl();
    void removeControl();
    qint64 windowColor() const { return m_windowColor; }
    void setWindowColor(qint64 windowColor);
    void qxUINeedRefreshDueToDynamicFont() override;
    void qxUINeedRefresh() override { }

    // The fixed configuration, readable.
    unsigned datePickerElements() const { return m_elements; }
    void setDatePickerElements(unsigned elements);
    Style datePickerStyle() const { return m_style; }
    void setDatePickerStyle(Style style);
    bool isBordered() const { return m_bordered; }
    bool drawsBackground() const { return m_drawsBackground; }
    bool isContinuous() const { return m_continuous; }
    bool isVibrantDark() const { return m_vibrantDark; }
    QColor textColor() const { return m_textColor; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QFont font() const { return m_font; }

    platform::Date dateValue() const { return m_date; }
    void setDateValue(platform::Date date);
    // The calendar (and so the zone) the fields are read in; the engine's by default.
    const platform::Calendar& calendar() const;
    void setCalendar(const std::optional<platform::Calendar>& calendar);
    void setTargetAction(QObject* target, Action action);

    // Whether the hour field counts 1 to 12 with AM/PM (from the time-format settings).
    bool uses12HourClock() const;
    // The fields shown, in reading order, and the text of each.
    QList<Field> fields() const;
    QString textForField(Field field) const;
    // What the locale's short date writes between its day, month and year ("/", ".", "-" ...).
    static QString dateSeparatorForLocale(const QString& locale);
    Field selectedField() const { return m_selectedField; }
    void selectField(Field field);
    // Steps the selected field by one (the other fields keep their values).
    void stepSelectedField(int delta);
    // Picks a day of the month shown (grid style), keeping the time of day.
    void pickDay(int year, int month, int day);
    // The first day shown by the grid and its rows (weeks start on the calendar's first weekday).
    platform::Date firstDateOfGrid() const;
    QString accessibilityValue() const;

    bool isFlipped() const override { return true; }
    QSizeF intrinsicContentSize() const override;

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    platform::DateComponents components() const;
    void setFromComponents(platform::DateComponents components);
    void valueDidChange();
    QList<std::pair<Field, QRectF>> fieldRects() const;
    QRectF stepperRect() const;
    double fieldShift() const;
    QRectF gridCellRect(int index) const;

    qint64 m_windowColor = 0;
    unsigned m_elements = YearMonthDay;
    Style m_style = Style::TextFieldAndStepper;
    bool m_bordered = true;
    bool m_drawsBackground = false;
    bool m_continuous = false;
    bool m_vibrantDark = false;
    bool m_bound = false;
    bool m_observing = false;
    QColor m_textColor;
    QColor m_backgroundColor;
    QFont m_font;
    platform::Date m_date;
    std::optional<platform::Calendar> m_calendar;
    Field m_selectedField = Field::Day;
    QString m_typed;
    QObject* m_target = nullptr;
    Action m_action;
};

// Configured and behaving exactly as the date picker.
class QXTimePicker : public QXDatePicker {
    Q_OBJECT
public:
    using QXDatePicker::QXDatePicker;
};
