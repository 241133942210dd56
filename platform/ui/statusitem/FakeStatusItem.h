/*
 * Keeps what the setters are given in public fields, and answers isInPanel() and itemFrame() from
 * fields a test can set beforehand.
 */
#pragma once

#include "platform/ui/statusitem/StatusItem.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace platform {

// A status item that records what it is given; tests click it through the signals of the base.
class FakeStatusItem final : public StatusItem {
    Q_OBJECT
public:
    using StatusItem::StatusItem;

    // Equal images are not counted: setting A, A, B on a new item leaves iconChanges at 2.
    void setIcon(const QList<QImage>& images) override
    {
        if (images == icons)
            return;
        icons = images;
        ++iconChanges;
    }
    void setMenu(QMenu* value) override { menu = value; }
    void setToolTip(const QString& title, const QString& text) override
    {
        toolTipTitle = title;
        toolTipText = text;
    }
    void setTitle(const QString& text) override { title = text; }
    void setContentWidget(QWidget* widget) override { content = widget; }
    bool isInPanel() const override { return inPanel; }
    QRect itemFrame() const override { return frame; }

    QList<QImage> icons;
    // Not owned; reads as null once the menu is deleted elsewhere.
    QPointer<QMenu> menu;
    int iconChanges = 0;
    QString toolTipTitle;
    QString toolTipText;
    QString title;
    QPointer<QWidget> content;
    // Tests start in the panel unless they change this.
    bool inPanel = true;
    QRect frame;
};

} // namespace platform
