#pragma once

#include "app/interfacekit/views/QXViewLight.h"

// The title of an event, wrapped over as many lines as it needs in a day's list and kept to one
// line in the up-next form, where it also stands for "no event". A meeting's title starts with
// room for the service icon laid over it.
class ZVEventTitleView : public QXViewLight {
    Q_OBJECT
public:
    // Spaces that leave room at the start of the title for the icon laid over it.
    static constexpr const char* kIconRoom = "     ";

    explicit ZVEventTitleView(bool isWhatsUpNext, QWidget* parent = nullptr);

    void setTitle(const QString& title) { setStringValue(title); }
    void setIsVideoEvent(bool video);
    bool isVideoEvent() const { return m_isVideoEvent; }
    // The up-next form's "no event" state: the localized no-event phrase.
    void setIsNoEventFound(bool none);

    QString stringValue() const { return m_stringValue; }
    void setStringValue(const QString& text);
    // The text drawn: the title, after the icon's room for a meeting.
    QString shownText() const;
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
    QString m_stringValue;
};
