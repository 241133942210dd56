#pragma once

#include "app/shell/window/ZVLargeLayout.h"

#include <QLayout>
#include <QPointer>
#include <QVector>
#include <functional>

class QVariantAnimation;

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

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    ZVLargeLayoutInput input(const QRect& rect) const;
    void apply(const QRect& rect);
    void fadeClocks(bool shown);

    QVector<QLayoutItem*> m_items;
    SettingsProvider m_settings;
    ZVLargeLayoutResult m_last;
    bool m_visible = false;
    bool m_hasResult = false;
    bool m_clocksShown = true;
    bool m_mapBackgroundOnly = false;
    QPointer<QVariantAnimation> m_fade;
};
