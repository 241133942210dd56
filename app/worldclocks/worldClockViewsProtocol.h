#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

namespace platform {
class View;
}

// One row handed to a content view: the row and the identifier it is filed under.
struct ViewIdentifierDico {
    static constexpr const char* keyForView = "keyForView";
    static constexpr const char* keyForBundleIdentifier = "keyForBundleIdentifier";
    QPointer<platform::View> view;
    QString bundleIdentifier;
};

// What a combined content view reports to its owner. Orders run from the last row to the first
// (the stored order), the reverse of what the list shows. Views and identifiers may be absent when
// the pointer was over no row.
class worldClockViewsProtocol {
public:
    virtual ~worldClockViewsProtocol() = default;
    virtual void startPrimarySelection() { }
    virtual void primarySelectionViewDidChangeWith(platform::View*, const QString&) { }
    virtual void secondarySelectionViewDidChangeWith(platform::View*, const QString&) { }
    virtual void doublePrimarySelectionViewDidChangeWith(platform::View*, const QString&) { }
    virtual void viewWithIdentifierDidRemove(platform::View*, const QString&) { }
    virtual void viewWithIdentifierDidAdd(platform::View*, const QString&) { }
    virtual void viewWithIdentifierDidOrder(platform::View*, const QString&) { }
    virtual void viewOrderDidUpdate(const QStringList&) { }
    virtual void viewDidReceiveDoubleTapViewDidChangeWith(platform::View*, const QString&) { }
    virtual void viewSwipeDidStart() { }
    virtual void viewSwipeWithIncrementOf(float) { }
    virtual void viewSwipeDidEnd() { }
    virtual void viewDragDidStart() { }
    virtual void viewDragDidEnd() { }
};
