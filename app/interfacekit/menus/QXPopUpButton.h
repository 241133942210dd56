#pragma once

#include "app/interfacekit/views/QXViewLight.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

class QComboBox;

// A menu item whose title is a localisation key until loaded.
class QXMenuItem : public QAction {
    Q_OBJECT
public:
    using QAction::QAction;
    void awakeFromNib();
    qint64 tag() const { return data().toLongLong(); }
    void setTag(qint64 tag) { setData(tag); }
};

// A menu whose title is a localisation key until loaded; loading localises its items too.
class QXMenu : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;
    void awakeFromNib();
    QXMenuItem* addItemWithTitle(const QString& title, qint64 tag);
};

class QXPopUpButton;

// How the pop-up button lays its text out: right-to-left and right-aligned in a right-to-left
// interface.
class QXPopUpButtonCell {
public:
    explicit QXPopUpButtonCell(QXPopUpButton* button)
        : m_button(button)
    {
    }
    void awakeFromNib();
    Qt::LayoutDirection layoutDirection() const { return m_direction; }
    Qt::Alignment alignment() const { return m_alignment; }

private:
    QXPopUpButton* m_button;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

// A pop-up button: the platform combo box inside a kit view, its items localised and re-fonted
// with the user's text size. Items carry the stored codes as tags.
class QXPopUpButton : public QXViewLight {
    Q_OBJECT
public:
    explicit QXPopUpButton(QWidget* parent = nullptr);
    ~QXPopUpButton() override;
    void addItemWithTitle(const QString& title, qint64 tag);
    void awakeFromNib();
    void initControl();
    void qxUINeedRefreshDueToDynamicFont() override;
    // The combo box takes the window's colours.
    void qxUINeedRefresh() override;
    void qxUINeedRefreshDueToColor() override { qxUINeedRefresh(); }
    int numberOfItems() const;
    QString itemTitleAtIndex(int index) const;
    QFont itemFontAtIndex(int index) const;
    qint64 selectedTag() const;
    void selectItemWithTag(qint64 tag);
    QComboBox* comboBox() const { return m_combo; }
    QXPopUpButtonCell& cell() { return m_cell; }
    QSizeF intrinsicContentSize() const override;
    void layout() override;

signals:
    void selectedTagChanged(qint64 tag);

private:
    QComboBox* m_combo = nullptr;
    QXPopUpButtonCell m_cell;
    bool m_observing = false;
};
