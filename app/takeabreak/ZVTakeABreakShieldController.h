#pragma once

#include "app/takeabreak/ZVDesktopPicture.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariantMap>
#include <functional>

class RBPrefTakeABreakModel;
class ZVTakeABreak;
class ZVTakeBreakShieldWindowPanel;

// Covers every screen during a break that the user chose to see as a shield: a quote or the
// world map, the time, the time left and, unless breaks are enforced, Cancel. It opens and closes
// as the engine announces a break's start and end; Cancel ends the break through the engine.
//
// The options a shield asks of the desktop (hiding the dock, no task switching, no force quit) are
// recorded for the session to read, never enforced: the user can always leave a shield.
class ZVTakeABreakShieldController : public QObject {
    Q_OBJECT
public:
    enum class Kind { None, Quotes, WorldMap };
    // The options recorded while a shield is open.
    static constexpr quint64 shieldPresentationOptions = 98;

    // Follows the engine's breaks (none without an engine: then only the open calls show shields).
    ZVTakeABreakShieldController(
        ZVTakeABreak* engine, RBPrefTakeABreakModel* model, QObject* parent = nullptr);
    ~ZVTakeABreakShieldController() override;

    void openQuotesShield();
    // The same with the quote given rather than picked.
    void openQuotesShieldWithQuote(const QVariantMap& quote);
    void openWoldMapShield();
    void closeShield();
    bool isShieldOnAlready() const { return !m_activeShieldWindows.isEmpty(); }
    Kind shieldKind() const { return m_kind; }
    // Cancel's action.
    void terminateBreak();

    QList<ZVTakeBreakShieldWindowPanel*> activeShieldWindows() const;
    QVariantMap currentQuote() const { return m_quote; }
    quint64 presentationOptions() const { return m_presentationOptions; }
    quint64 savedPresentationOptions() const { return m_savedPresentationOptions; }

    // The frames of the screens, read at each opening (tests give their own).
    using ScreenFrames = std::function<QList<QRect>()>;
    static void setScreenFramesForTesting(ScreenFrames frames);
    // The clock shown in a shield's top corner; the program gives its menu-bar clock.
    using ClockFactory = std::function<QWidget*(QWidget* parent, bool isForcedDark)>;
    static void setClockFactory(ClockFactory factory);
    // Where the quotes shield reads the desktop's picture (tests give their own settings).
    static void setDesktopPictureSourcesForTesting(std::function<ZVDesktopPicture::Sources()> sources);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showWindows();
    void closeWindows();
    void addCommonViews(QWidget* container, bool isForcedDark);
    void placeCommonViews(QWidget* container);
    QColor panelColor() const;
    // Reads the desktop's picture off the main thread and gives each quotes view its screen's part.
    void loadDesktopPicture();
    void applyDesktopPictures(quint64 opening, const QList<QImage>& backgrounds);

    QPointer<ZVTakeABreak> m_engine;
    QPointer<RBPrefTakeABreakModel> m_model;
    QList<QPointer<ZVTakeBreakShieldWindowPanel>> m_activeShieldWindows;
    QList<QRect> m_frames;
    Kind m_kind = Kind::None;
    QVariantMap m_quote;
    quint64 m_presentationOptions = 0;
    quint64 m_savedPresentationOptions = 0;
    // Counts openings, so a picture read for a shield already closed is dropped.
    quint64 m_opening = 0;
};
