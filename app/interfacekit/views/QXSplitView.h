#pragma once

#include "app/interfacekit/views/QXViewLight.h"

#include <QPointer>

// The shell of a two-pane split: its state only; the panes and their width constraints are set
// by its owner.
class QXSplitView : public QXViewLight {
    Q_OBJECT
public:
    explicit QXSplitView(QWidget* parent = nullptr)
        : QXViewLight(parent)
    {
    }

    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    bool isSeparatorVisible() const { return m_isSeparatorVisible; }
    void setIsSeparatorVisible(bool visible) { m_isSeparatorVisible = visible; }

    double startTouchX = 0.0;
    bool isStarted = false;
    QPointer<QXViewLight> leftView;
    QPointer<QXViewLight> rightView;
    QPointer<platform::LayoutConstraint> fixWidthCompactViewConstraint;
    QPointer<platform::LayoutConstraint> maxWidthCompactViewConstraint;
    QPointer<platform::LayoutConstraint> minWidthLargeViewConstraint;

private:
    QPointer<QObject> m_delegate;
    bool m_isSeparatorVisible = false;
};
