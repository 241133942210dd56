#pragma once

#include "app/interfacekit/views/QXViewLight.h"

#include <QImage>
#include <QPointer>

#include <functional>

class QPainter;

// Base of every module of the status item. It follows the live menu-bar time, decides when the
// module must redraw (the minute rule, or every tick while seconds are shown), and wraps the
// module's own drawing in one pass that turns all of it into the menu-bar colour while keeping its
// coverage. Modules have fixed sizes and draw in their bounds with y growing upwards.
class ZVSICommonItem : public QXViewLight {
    Q_OBJECT
    Q_PROPERTY(double date READ date WRITE setDate)
    Q_PROPERTY(bool isStatusItemHighlighted READ isStatusItemHighlighted WRITE setIsStatusItemHighlighted)
public:
    static constexpr double menubarHeight = 22;

    // Where the menu-bar time comes from: an object with a "menubarDate" property (QXTimer's by
    // default; tests install a fake before creating modules, and restore with null).
    static QObject* timeSource();
    static void setTimeSourceForTesting(QObject* source);

    explicit ZVSICommonItem(QWidget* parent = nullptr);
    ~ZVSICommonItem() override;

    double date() const { return m_date; }
    void setDate(double date);
    bool isStatusItemHighlighted() const { return m_isStatusItemHighlighted; }
    void setIsStatusItemHighlighted(bool highlighted);
    double genelastDateUpdate() const { return m_genelastDateUpdate; }
    const QImage& imageToDraw() const { return m_imageToDraw; }
    QString stringValue() const { return m_stringValue; }
    virtual void setStringValue(const QString& value) { m_stringValue = value; }

    // The module's size in points (22 high).
    virtual QSizeF moduleSize() const { return QSizeF(menubarHeight, menubarHeight); }
    QSizeF intrinsicContentSize() const override { return moduleSize(); }

    virtual void initCustomControl() { }
    virtual void removeCustomControl();
    // Rebuilds the module's text or bitmap and marks it for redrawing.
    virtual void updateComplication();
    void forceUpdateComplication() { updateComplication(); }
    virtual QString accessibilityLabel() const { return QString(); }

    // The display-option bit field, read afresh.
    static quint32 clockOption();
    // The scale module bitmaps are rendered at.
    qreal itemContentScale() const;
    // Whether the module receives clicks itself (only the take-a-break module does).
    virtual bool handlesClicks() const { return false; }
    // Whether the common recolour pass applies (not on a break shield, whose clock keeps its colour).
    virtual bool recolours() const { return true; }

    // The module drawn through the common pass into an image at `scale` pixels per point, on a
    // transparent background. This is what the panel's icon is composited from.
    QImage render(qreal scale) const;

    // How many times the module rebuilt its content (the gate's decisions, for tests and benchmarks).
    int updateCount() const { return m_updateCount; }

signals:
    // The module's drawing changed; the status item composites its icon again.
    void contentDidChange();

protected:
    // The redraw gate run on each new date, deferred by one turn of the main queue.
    virtual void dateProcessing();
    // The minute rule: whether the date is a minute or more from the start of the minute last
    // drawn (either way, so a clock set back redraws at once); records the new minute when it is.
    bool passesMinuteRule(double interval = 60);
    bool minuteRuleWouldPass(double interval) const;
    // Seconds shown, or a custom format with seconds: every tick redraws.
    static bool passesEveryTick(quint32 option);
    bool gateWouldPass(quint32 option) const;
    // The base gate: every tick while seconds show, else the minute rule.
    void baseGate();
    // Runs `decision` one turn of the main queue later; ticks that arrive before it ran are judged
    // once, on the newest date, by the newest decision.
    void deferGate(std::function<void()> decision);
    // A module's own gate: the minute rule (or a longer interval) alone, whatever the display options.
    void deferMinuteRuleGate(double interval = 60);
    // The module's own drawing, in its bounds, y upwards.
    virtual void drawItem(QPainter& painter) const;
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void viewDidMoveToWindow() override;
    void setImageToDraw(const QImage& image) { m_imageToDraw = image; }

    // A transparent bitmap for a module drawing of `pointSize` x `factor` at `scale`, and a painter
    // on it set up in points with y upwards. Null image when it cannot be made.
    static QImage newBitmap(const QSizeF& pointSize, qreal scale, qreal factor);
    static void beginBitmapPainter(QPainter& painter, QImage& image, qreal scale);
    // Draws a bitmap made with newBitmap into `rect` of a y-upwards painter.
    static void drawBitmap(QPainter& painter, const QRectF& rect, const QImage& image);
    // The oversize factor of the round modules' bitmaps: 1.1 from version 16 on, else 1.
    static qreal roundBitmapFactor();
    // Draws `imageToDraw` over the module, moved by one point on both axes from version 16 on.
    void drawImageShifted(QPainter& painter) const;

private:
    void registerNotification();

    double m_date = 0;
    double m_genelastDateUpdate = 0;
    bool m_isStatusItemHighlighted = false;
    bool m_gatePending = false;
    std::function<void()> m_pendingDecision;
    QImage m_imageToDraw;
    QString m_stringValue;
    int m_updateCount = 0;
    bool m_removed = false;
};
