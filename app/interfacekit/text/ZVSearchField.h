#pragma once

#include "platform/ui/View.h"

#include <QLineEdit>
#include <QPointer>

// The search field of the add-city panel. Its text filters case- and diacritic-insensitively,
// the same way the city search matches rows.
class ZVSearchField : public platform::View {
    Q_OBJECT
public:
    explicit ZVSearchField(QWidget* parent = nullptr);

    QString stringValue() const { return m_editor->text(); }
    void setStringValue(const QString& text) { m_editor->setText(text); }
    QLineEdit* editor() const { return m_editor; }
    // Whether a candidate text matches the field's text (every text matches an empty field).
    bool matches(const QString& candidate) const;
    QStringList filtered(const QStringList& candidates) const;

signals:
    void searchTextChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLineEdit> m_editor;
};
