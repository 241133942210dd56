#pragma once

#include "app/interfacekit/views/QXViewLight.h"

#include <QFont>
#include <QPointer>
#include <functional>

class QXBezierPath;
class QXSegmentedControl;

// Draws the segments of the week-day control: rounded end segments, the window-colour
// background, the tint for selected segments. Every colour is asked at drawing time.
class KVSegmentedCell {
public:
    explicit KVSegmentedCell(QXSegmentedControl* control)
        : m_control(control)
    {
    }
    void drawSegmentInFrameWithView(QPainter& painter, int segment, const QRectF& frame);
    static int alignCenterStyle() { return Qt::AlignHCenter | Qt::AlignTop; }
    void drawBackground(QPainter& painter, const QRectF& rect);
    void drawFirstSegmentInFrameIsSelected(QPainter& painter, const QRectF& rect, bool selected);
    void drawLastSegmentInFrameIsSelected(QPainter& painter, const QRectF& rect, bool selected);
    void drawSegmentInFrameIsSelected(QPainter& painter, const QRectF& rect, bool selected);
    void drawPathIsSelected(QPainter& painter, const QXBezierPath& path, bool selected);
    // The outlines, in the control's (flipped) coordinates.
    static QXBezierPath firstSegmentPath(const QRectF& rect);
    static QXBezierPath lastSegmentPath(const QRectF& rect);
    // Which outline segment i of n takes: -1 rounded left, 1 rounded right, 0 plain.
    static int outlineForSegment(int segment, int count, bool rightToLeft);

private:
    QXSegmentedControl* m_control;
};

// The row of week-day segments of the days-off settings: segment i stands for weekday i + 1
// (1 Sunday), Sunday first whatever the first day of the week; each segment is selected on its
// own. Keyboard: Tab reaches it, the arrows move between segments in reading order, Space or
// Return toggles the focused one.
class QXSegmentedControl : public QXViewLight {
    Q_OBJECT
public:
    using Action = std::function<void(QXSegmentedControl* sender)>;

    explicit QXSegmentedControl(int segmentCount = 7, QWidget* parent = nullptr);
    ~QXSegmentedControl() override;
    void initControl();

    int segmentCount() const { return m_labels.size(); }
    QString labelForSegment(int segment) const { return m_labels.value(segment); }
    void setLabelForSegment(const QString& label, int segment);
    bool isSelectedForSegment(int segment) const;
    void setSelectedForSegment(bool selected, int segment);
    // Deliberately inert: the selection that counts is each segment's own.
    void selectSegmentAtIndex(int) { }
    int selectedSegmentIndex() const { return 0; }

    void addTargetWithActionForControlEvents(QObject* target, Action action, unsigned events = 0);
    void removeTargetWithActionForControlEvents(QObject* target, Action action, unsigned events = 0);

    // The weekday text of the days-off settings ("1,7": weekday numbers, ascending, joined by
    // ","), from the selection and back; reading clears all segments first and skips parts that
    // are not 1 to 7.
    QString weeklyDaysOff() const;
    void setWeeklyDaysOff(const QString& text);

    bool isAccessibilityElement() const { return true; }
    QString accessibilityRole() const { return QStringLiteral("group"); }
    QString accessibilityLabel() const { return QStringLiteral("week days"); }

    bool isRightToLeftLayout() const { return m_rightToLeft; }
    // The frame of a segment in the control (segment 0 at the right end right-to-left).
    QRectF frameForSegment(int segment) const;
    int segmentAtPoint(const QPointF& point) const;
    int focusedSegment() const { return m_focused; }
    QFont font() const { return m_font; }
    bool isFlipped() const override { return true; }
    QSizeF intrinsicContentSize() const override;
    void qxUINeedRefreshDueToDynamicFont() override;

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toggle(int segment);
    QStringList m_labels;
    QList<bool> m_selected;
    KVSegmentedCell m_cell;
    bool m_rightToLeft = false;
    int m_focused = 0;
    QFont m_font;
    QPointer<QObject> m_target;
    Action m_action;
};
