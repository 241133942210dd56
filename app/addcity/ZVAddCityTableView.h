#pragma once

#include "app/interfacekit/views/QXViewLight.h"

#include <QString>
#include <functional>

// The one-column list of the add-city panel. It draws only the rows in view (a list of 25,000
// cities costs what its visible rows cost), alternates their backgrounds, draws the selected row
// with a rounded highlight and scrolls by the wheel. Escape, Return, the arrows and a double click
// are reported to the panel; it never changes the rows itself.
class ZVAddCityTableView : public QXViewLight {
    Q_OBJECT
public:
    // The row texts, asked for only while a row is drawn.
    using TextProvider = std::function<QString(qsizetype row)>;

    explicit ZVAddCityTableView(QWidget* parent = nullptr);

    void setTextProvider(TextProvider provider) { m_text = std::move(provider); }
    QString rowText(qsizetype row) const { return m_text && row >= 0 && row < m_rows ? m_text(row) : QString(); }
    qsizetype numberOfRows() const { return m_rows; }
    // Takes the new row count; the selection is cleared, the scroll position kept within the rows.
    void reloadDataWithRowCount(qsizetype rows);
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);

    qsizetype selectedRow() const { return m_selected; }
    // Selects exactly that row (-1: none) and scrolls it into view.
    void selectRowAndScroll(qsizetype row);
    double scrollOffset() const { return m_offset; }
    void setScrollOffset(double offset);
    // The row under a point of the view (top-left origin), -1 when none.
    qsizetype rowAtPoint(const QPointF& point) const;

    bool isFlipped() const override { return true; }
    QSizeF intrinsicContentSize() const override { return QSizeF(-1, -1); }

signals:
    void escapePressed();
    void returnPressed();
    void moveSelectionRequested(bool down);
    void rowDoubleClicked(qsizetype row);
    void rowClicked(qsizetype row);

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double maxOffset() const;

    TextProvider m_text;
    qsizetype m_rows = 0;
    qsizetype m_selected = -1;
    double m_rowHeight = 24;
    double m_offset = 0;
};
