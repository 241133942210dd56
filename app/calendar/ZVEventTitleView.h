#pragma once

#include "app/interfacekit/views/QXViewLight.h"

// The title of an event, wrapped over as many lines as it needs in a day's list and kept to one
// line in the up-next form, where it also stands for "no event". A meeting's title leaves room on
// its leading side for the service icon its owner places there.
class ZVEventTitleView : public QXViewLight {
    Q_OBJECT
public:
    explicit ZVEventTitleView(bool isWhatsUpNext, QWidget* parent = nullptr);

    void setTitle(const QString& title) { setStringValue(title); }
    void setIsVideoEvent(bool video);
    bool isVideoEvent() const { return m_isVideoEvent; }
    // The up-next form's "no event" state: the localized no-event phrase.
    void setIsNoEventFound(bool none);

    QString stringValue() const { return m_stringValue; }
    void setStringValue(const QString& text);
    // The width kept free on the leading side for a meeting's icon.
    void setIconRoom(double points);
    double iconRoom() const { return m_iconRoom; }
    // Where the text is laid out, in the view's coordinates: the whole view, less the icon's room
    // on the leading side (the right one in a right-to-left interface) for a meeting.
    QRectF textRect() const;
    // The height the text needs at the given width, with the margins of its form.
    double preferredHeightForWidth(double width) const;
    // Drawn top down, as text reads.
    bool isFlipped() const override { return true; }
    QString qxDescription() const override { return m_stringValue; }

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void refreshLayer() override;

private:
    bool m_isWhatsUpNext;
    bool m_isVideoEvent = false;
    double m_iconRoom = 0;
    QString m_stringValue;
};
