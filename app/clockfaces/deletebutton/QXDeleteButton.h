#pragma once

#include "app/interfacekit/buttons/QXButton.h"
#include "app/interfacekit/buttons/QXButtonLayers.h"
#include "app/interfacekit/layers/QXShapeLayer.h"

#include <QPointer>

// The red disc behind the bin of a delete button: an ellipse filling the layer's bounds, so a
// square button gets a round one. The shape follows every size change.
class QXDeleteBackgoundLayer : public QXShapeLayer {
    Q_OBJECT
public:
    static QColor regularFill() { return QColor(255, 60, 50); }
    static QColor pressedFill() { return QColor(210, 50, 40); }

    explicit QXDeleteBackgoundLayer(QObject* parent = nullptr);
    void regularColor() { setFillColor(regularFill()); }
    void pressedColor() { setFillColor(pressedFill()); }
    void updateShape() { addShape(); }
    void addShape();
    // Lays the disc out again after the layer was resized.
    void layoutSublayers() { updateShape(); }
};

// The button a world-clock row shows in delete-city mode: a red disc with a white bin. It knows
// nothing of lists or models; a click only announces which clock is to go, and the lists, the map
// and the planner each act on that notice.
class QXDeleteButton : public QXButton {
    Q_OBJECT
    Q_PROPERTY(QString bundleIdentifier READ bundleIdentifier WRITE setBundleIdentifier)
public:
    // The bin is drawn at this design size and scaled to half the button's width.
    static constexpr double trashDesignSize = 23;

    explicit QXDeleteButton(QWidget* parent = nullptr);
    ~QXDeleteButton() override;

    QString bundleIdentifier() const { return m_bundleIdentifier; }
    void setBundleIdentifier(const QString& identifier) { m_bundleIdentifier = identifier; }
    bool isComplicationForHorizontalView() const { return m_isComplicationForHorizontalView; }
    void setIsComplicationForHorizontalView(bool value) { m_isComplicationForHorizontalView = value; }
    bool isComplicationOnLeftSide() const { return m_isComplicationOnLeftSide; }
    void setIsComplicationOnLeftSide(bool value) { m_isComplicationOnLeftSide = value; }

    QXDeleteBackgoundLayer* backgroundLayer() const { return m_backgroundLayer; }
    QXDeleteTrashLayer* deletelayer() const { return m_deletelayer; }

    // Posts the removal notice with the button's clock id.
    void actionButton();
    void qxlayout() { resizeSubLayer(); }
    // Colours the disc for the pressed state and centres a bin half the button's width.
    void resizeSubLayer();
    void layout() override;

protected:
    // The disc is the whole look; the button's own bezel would only draw over it.
    void drawBezel(QPainter&, const QRectF&) override { }

private:
    QString m_bundleIdentifier;
    bool m_isComplicationForHorizontalView = false;
    bool m_isComplicationOnLeftSide = false;
    QPointer<QXDeleteBackgoundLayer> m_backgroundLayer;
    QPointer<QXDeleteTrashLayer> m_deletelayer;
};
