#pragma once

#include "app/worldclocks/QXWorldClocksLargeContainerView.h"

// The world clocks of the compact layout: the same container life, with the rows stacked one
// above the other and the list's wanted height offered to the window as a height constraint.
class QXWorldClocksCompactContainerView : public QXWorldClocksLargeContainerView {
    Q_OBJECT
public:
    using QXWorldClocksLargeContainerView::QXWorldClocksLargeContainerView;

    // The height the list asks for: rows shown times row height.
    double dynamicHeightViewReferenceConstant() const;

protected:
    bool isHorizontalStacking() const override { return false; }
};
