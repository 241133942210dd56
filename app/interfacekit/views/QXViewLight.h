#pragma once

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

#include <QRectF>
#include <QVariantMap>

class QObject;

// Base of every custom view of the program: laid out only by constraints, redrawn on demand, and
// following the five refresh notices, each mapped to an overridable hook. The set-up step
// initControl runs once from the constructor of each class in the chain, base first (a subclass
// runs its own initControl at the end of its constructor, after its base's has run).
class QXViewLight : public platform::View {
    Q_OBJECT
public:
    static constexpr const char* needRefreshDueToScreenDidUpdateNotice
        = "QXUINeedRefreshDueToScreenDidUpdate";

    explicit QXViewLight(QWidget* parent = nullptr);
    explicit QXViewLight(const QRectF& frame, QWidget* parent = nullptr);
    ~QXViewLight() override;

    // Refresh hooks; each marks the view for redraw and runs refreshLayer unless overridden.
    virtual void qxUINeedRefresh();
    virtual void qxUINeedRefreshDueToDynamicFont();
    virtual void qxUINeedRefreshDueToColor();
    virtual void qxUINeedRefreshDueToScreenDidUpdate();
    void qxSetneedsDisplay();
    virtual void refreshLayer() { }

    // Layout and tree hooks.
    void layout() override;
    virtual void qxlayout() { }
    void viewDidMoveToWindow() override;
    virtual void qxViewDidMoveToWindow() { }
    void viewDidMoveToSuperview() override;
    void removeFromSuperview() override;
    virtual void qxViewDidRemoveFromSuperview() { }
    bool isObservingRefreshNotices() const { return m_observing; }

    void qxWantsLayer(bool wants);
    void qxSetNeedsLayout() { setNeedsLayout(); }
    void qxLayoutSubTreeIfNeeded() { layoutSubtreeIfNeeded(); }
    void qxWindowLayoutIfNeeded();
    void qxSetAlphaValue(double alpha) { setAlphaValue(alpha); }
    double qxAlphaValue() const { return alphaValue(); }
    virtual QString qxDescription() const { return QString(); }
    QString accessibilityLabel() const { return qxDescription(); }
    bool isWindowFullScreen() const;
    static QString addCommaToString(const QString& text);
    // The Touch Bar shown while this view is first responder: the application's main one, or
    // nullptr where there is no Touch Bar.
    QObject* makeTouchBar() const;
    QObject* viewController() const { return nullptr; }
    bool is3DTouchAvailable() const { return false; }
    static QObject* currentStoryboard() { return nullptr; }
    static bool isWithoutPhysicalHomeButton() { return false; }

    // Constraint helpers (edge constraints are equalities of the same attribute, multiplier 1).
    using Attribute = platform::LayoutAttribute;
    using Constraint = platform::LayoutConstraint;
    static Constraint* addEdgeConstraintSuperviewSubview(
        Attribute attribute, platform::View* superview, platform::View* subview);
    static Constraint* addEdgeConstraintSuperviewSubviewWithPriority(
        Attribute attribute, platform::View* superview, platform::View* subview, unsigned priority);
    static Constraint* addEdgeConstraintSuperviewSubviewWithConstant(
        Attribute attribute, platform::View* superview, platform::View* subview, float constant);
    static Constraint* edgeConstraintSuperviewSubviewWithConstant(
        Attribute attribute, platform::View* superview, platform::View* subview, float constant);
    static Constraint* edgeConstraintSuperviewSubviewWithConstantAndMultiplier(Attribute attribute,
        platform::View* superview, platform::View* subview, float constant, float multiplier);
    static Constraint* edgeConstraintViewWithConstant(
        Attribute attribute, platform::View* view, float constant);
    static void addEdgeToEdgeConstraintsForSuperviewSubview(
        platform::View* superview, platform::View* subview);
    static Constraint* addEdgeConstraintSuperviewFromViewAToViewB(
        Attribute attribute, platform::View* superview, platform::View* viewA, platform::View* viewB);
    static void addEdgeToEdgeConstraintsForSuperviewFromViewAToViewB(
        platform::View* superview, platform::View* viewA, platform::View* viewB);
    static void removeView(platform::View* view);
    static bool isInterfaceRightToLeft();
    static QVariantMap noAnimActionForLayer();
    static float layerContentScale();
    static QRectF flipFrameCoordinatesInView(const QRectF& frame, const platform::View* view);
    static QRectF flipFrameCoordinatesInRect(const QRectF& frame, const QRectF& rect);

protected:
    void initControl();

private:
    void observeRefreshNotices();
    void stopObservingRefreshNotices();
    bool m_observing = false;
};
