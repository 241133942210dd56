#pragma once

#include "app/interfacekit/views/QXViewLight.h"
#include "app/popups/QXPopUpHostedContent.h"

// The pop-up of a world clock until its settings view takes its place: the clock's name and the
// notes the user keeps on it.
class ZVClockNotesPopUpView : public QXViewLight {
    Q_OBJECT
public:
    static constexpr double kWidth = 260;

    explicit ZVClockNotesPopUpView(const QString& identifier, QWidget* parent = nullptr);
    // A view of a name and notes given directly (pictures of the pop-up).
    ZVClockNotesPopUpView(const QString& title, const QString& notes, QWidget* parent);

    QString title() const { return m_title; }
    QString notes() const { return m_notes; }
    bool isFlipped() const override { return true; }
    // The height the text needs at the fixed width.
    double preferredHeight() const;

    static std::unique_ptr<QXPopUpHostedContent> makeContent(const QString& identifier);

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;

private:
    QString m_title;
    QString m_notes;
};

// The least form of a day's events in a pop-up: one line per event, its time and its title.
class QXEventsPopUpListView : public QXViewLight {
    Q_OBJECT
public:
    static constexpr double kWidth = 260;
    static constexpr double kRowHeight = 20;

    QXEventsPopUpListView(const QVariantList& events, platform::Date day, QWidget* parent = nullptr);
    const QStringList& lines() const { return m_lines; }
    bool isFlipped() const override { return true; }

    static std::unique_ptr<QXPopUpHostedContent> makeContent(const QVariantList& events, platform::Date day);

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;

private:
    QString m_title;
    QStringList m_lines;
};
