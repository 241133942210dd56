#pragma once

#include <QLabel>
#include <QWidget>

class QXCheckButtonCalendar;

// A row of the calendar outline: a check box and a title. A group row ("HeaderCell") carries the
// group's identifier, a calendar row ("DataCell") its calendar's.
class ZVTableCalendarsCellView : public QWidget {
    Q_OBJECT

public:
    ZVTableCalendarsCellView(const QString& identifier, bool isHeader, QWidget* parent = nullptr);

    const QString& calIdentifier() const { return m_identifier; }
    bool isHeader() const { return m_isHeader; }
    QXCheckButtonCalendar* checkbox() const { return m_checkbox; }
    QLabel* textField() const { return m_text; }

private:
    QString m_identifier;
    bool m_isHeader = false;
    QXCheckButtonCalendar* m_checkbox = nullptr;
    QLabel* m_text = nullptr;
};
