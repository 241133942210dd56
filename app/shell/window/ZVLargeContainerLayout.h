#pragma once

#include "app/shell/window/ZVLargeLayout.h"

#include <QLayout>
#include <QPointer>
#include <QVariantAnimation>
#include <QVector>
#include <functional>

// Places the large window's containers by the large arrangement each time the container changes
// size or a panel setting changes; fades the world clocks out when there is no room for them and
// tells the map when it is only a background.
class ZVLargeContainerLayout : public QLayout {
    Q_OBJECT
public:
    explicit ZVLargeContainerLayout(QWidget* parent = nullptr);
    ~ZVLargeContainerLayout() override;

    void addContainer(ZVMainWindowContainer* container);
    ZVMainWindowContainer* container(ZVMainWindowContainer::Kind kind) const;

    // The panel settings the arrangement reads; by default from the preferences' models.
    using SettingsProvider = std::function<void(ZVLargeLayoutInput&)>;
    void setSettingsProvider(SettingsProvider provider) { m_settings = std::move(provider); }
    // The large layout is the one shown; nothing is arranged while it is not.
    void setIsLargeContainerVisible(bool visible);
    bool isLargeContainerVisible() const { return m_visible; }
    // Rearranges now with the current settings.
    void updateResponsiveLargeDesign();
    const ZVLargeLayoutResult& lastResult() const { return m_last; }
    // The least height of the container at which the shown panels leave the clocks whole; 0
    // while the large layout is not shown.
    int wantedMinimumHeight() const;

    static constexpr int kPanelChangeMs = 250;
    static constexpr int kAnchorMoveMs = 150;
    static constexpr int kFadeMs = 150;
    // The running animations, if any: containers gliding to their new frames after a panel was
    // shown or hidden or the anchor moved, the clocks' fade, and the map and planner fading in
    // when first arranged. Null once stopped.
    QVariantAnimation* frameAnimation() const { return running(m_frames); }
    QVariantAnimation* clocksFade() const { return running(m_fade); }
    QVariantAnimation* fadeIn() const { return running(m_fadeIn); }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    static QVariantAnimation* running(QVariantAnimation* animation)
    {
        return animation && animation->state() == QAbstractAnimation::Running ? animation : nullptr;
    }
    ZVLargeLayoutInput input(const QRect& rect) const;
    void apply(const QRect& rect);
    void fadeClocks(bool shown);
    void fadeInMapAndPlanner();
    void placeContainers(const QRect& rect, int animateMs);
    void setFramesAt(double progress);
    void settleFrames();

    QVector<QLayoutItem*> m_items;
    SettingsProvider m_settings;
    ZVLargeLayoutResult m_last;
    bool m_visible = false;
    bool m_hasResult = false;
    bool m_clocksShown = true;
    bool m_mapBackgroundOnly = false;
    // The panel settings of the last arrangement: a change of one of them glides the containers.
    ZVLargeLayoutInput m_lastSettings;
    QPointer<QVariantAnimation> m_fade;
    QPointer<QVariantAnimation> m_fadeIn;
    QPointer<QVariantAnimation> m_frames;
    // While the containers glide: where each started and where it is going (host coordinates).
    QVector<QPair<QPointer<ZVMainWindowContainer>, QPair<QRect, QRect>>> m_glide;
};
