#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

class QXViewCompactContainerTop;
class ZVContainersController;
namespace platform {
class LayoutConstraint;
}

// The main window's content: a compact layout up to 550 points wide and a large one above,
// switched at once while the window is resized. The containers of the layout shown are built on
// the next turn of the event loop; those of the other layout are released later.
class ZVResponsiveView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinWidth = 280;
    static constexpr double kMaxCompactWidth = 550;

    explicit ZVResponsiveView(QWidget* parent = nullptr);

    ZVContainersController* containersController() const { return m_containers; }
    QWidget* compactHost() const { return m_compact; }
    QWidget* largeHost() const { return m_large; }
    // The strip along the top of the compact layout, and its slot, whose height follows the
    // strip's offset: it moves up out of the way in the menu-bar look and in full screen.
    QXViewCompactContainerTop* compactTop() const { return m_top; }
    QWidget* compactTopSlot() const { return m_topSlot; }
    // The strip stands in for a title bar; under the desktop's own title bar and the menu bar
    // (the decorated modes) it is left out.
    void setShowsCompactTop(bool shows);
    bool showsCompactTop() const { return m_showsTop; }
    // The layout shown, or nothing before the first rule ran.
    std::optional<int> currentLayout() const { return m_current; }

    // The layout a content width asks for; nothing for a width that is not a number.
    static std::optional<int> layoutForWidth(double width);

    // Sets up the containers controller and applies the rule for the current width.
    void initCustomControl();
    void applyLayoutRule();
    // Chooses the layout for a width of `width` and builds its panels at once, instead of at the
    // next turn of the event loop: a window about to show fits the panels it will show.
    void prepareForWidth(double width);

signals:
    // The layout shown changed (compact or large).
    void layoutDidChange(int layout);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLayoutRuleFor(double width);
    void placeCompactTop();

    QWidget* m_compact = nullptr;
    QWidget* m_topSlot = nullptr;
    QXViewCompactContainerTop* m_top = nullptr;
    QPointer<platform::LayoutConstraint> m_topConstraint;
    QWidget* m_large = nullptr;
    ZVContainersController* m_containers = nullptr;
    std::optional<int> m_current;
    bool m_isSetUp = false;
    bool m_showsTop = true;
};
