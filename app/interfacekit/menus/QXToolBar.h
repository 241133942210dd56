#pragma once

#include "app/interfacekit/buttons/QXButton.h"
#include "app/interfacekit/views/QXViewLight.h"

#include <QPointer>

class QXToolBarButton;

// Draws a tool-bar button: the image in a square above a 14-point title band, both taking the
// tint's colour (source-in) and keeping their own coverage.
class QXToolBarButtonCell {
public:
    // The image square of a cell of that size: ((w − side) ÷ 2, h − side − 14, side, side).
    static QRectF imageRectForSize(const QSizeF& size);
    static QRectF titleRectForSize(const QSizeF& size);
    // The tint the cell draws with for a state, on the ground the bar stands on (its palette's
    // window colour): the chosen tab's accent is darkened or lightened there until it reads.
    static QColor tintFor(bool stateOn, bool highlighted, const QColor& ground);
    static void drawWithFrameInView(QPainter& painter, const QRectF& frame, const QXToolBarButton& button);
};

// One tab of the tool bar: image above title, no border.
class QXToolBarButton : public QXButton {
    Q_OBJECT
public:
    enum class BackgroundStyle { Normal, Emphasized };
    explicit QXToolBarButton(QWidget* parent = nullptr);
    void awakeFromNib() override;
    void setState(int state) override;
    BackgroundStyle backgroundStyle() const { return m_backgroundStyle; }
    QString accessibilityLabel() const override;
    QSizeF intrinsicContentSize() const override;
    // Titles are set in the small text style, which follows the text size.
    static constexpr qint32 titleStyle = 5;

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void keyPressEvent(QKeyEvent* event) override;
    qint32 titleTextStyle() const override { return titleStyle; }

private:
    BackgroundStyle m_backgroundStyle = BackgroundStyle::Normal;
};

class QXToolBarDelegate {
public:
    virtual ~QXToolBarDelegate() = default;
    virtual void toolbarSelectionDidChange() = 0;
};

// A row of tool-bar buttons selecting one tab by tag.
class QXToolBar : public QXViewLight {
    Q_OBJECT
public:
    explicit QXToolBar(QWidget* parent = nullptr);
    // Adds a button at the end of the row (laid out side by side, equal widths).
    void addItem(QXToolBarButton* button);
    void awakeFromNib();
    void changeSelection(QXButton* sender);
    qint64 selectedTab() const { return m_selectedTab; }
    void setSelectedTab(qint64 index);
    void updateButtonState();
    QList<QXToolBarButton*> items() const;
    QXToolBarDelegate* delegate() const { return m_delegate; }
    void setDelegate(QXToolBarDelegate* delegate) { m_delegate = delegate; }
    // After a text-size change the buttons take their new fonts; the row then fits them again.
    void qxUINeedRefreshDueToDynamicFont() override;
    void layout() override;
    QString accessibilityRole() const { return QStringLiteral("toolbar"); }
    // Places the visible buttons side by side (call after hiding or showing one).
    void relayoutItems();
    // Width of every button, 60 points unless a tool bar with longer titles asks for more.
    double itemWidth() const { return m_itemWidth; }
    void setItemWidth(double width);
    // Makes every button wide enough for the longest title, and at least `minimum`.
    void fitItemWidthToTitles(double minimum = 60);

signals:
    // The buttons were refitted to their titles after a text-size change.
    void itemsDidFit();

private:
    double m_fitMinimum = 0;
    QList<QPointer<platform::LayoutConstraint>> m_itemConstraints;
    qint64 m_selectedTab = -1;
    QXToolBarDelegate* m_delegate = nullptr;
    double m_itemWidth = 60;
};
