/*
 * Wraps a combo box in a kit view and selects its items by an integer tag kept as item data, not
 * by position. Items are added first with localisation keys as titles; awakeFromNib then
 * translates them, starts listening for text-size changes, and applies font, colours and reading
 * direction. The combo's size hint serves as the view's intrinsic size, and layout() stretches the
 * combo over the whole view. The menu and menu item classes translate their titles in the same
 * load step.
 */
#include "app/interfacekit/menus/QXPopUpButton.h"

#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/palette/QXColor.h"
#include "platform/core/NotificationCenter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>

void QXMenuItem::awakeFromNib()
{
    if (!text().isNull())
        setText(QXMessagesObject::QXLocalizeString(text()));
}

void QXMenu::awakeFromNib()
{
    if (!title().isNull())
        setTitle(QXMessagesObject::QXLocalizeString(title()));
    // Separators and plain actions fail the cast and keep their text; items inside a submenu are
    // not visited, because actions() lists only this menu's own.
    for (QAction* action : actions()) {
        if (auto* item = qobject_cast<QXMenuItem*>(action))
            item->awakeFromNib();
    }
}

// The menu is the item's parent and deletes it, so the returned pointer must not outlive the menu.
QXMenuItem* QXMenu::addItemWithTitle(const QString& title, qint64 tag)
{
    auto* item = new QXMenuItem(title, this);
    item->setTag(tag);
    addAction(item);
    return item;
}

void QXPopUpButtonCell::awakeFromNib()
{
    if (QXViewLight::isInterfaceRightToLeft()) {
        m_direction = Qt::RightToLeft;
        m_alignment = Qt::AlignRight;
    }
    QComboBox* combo = m_button->comboBox();
    combo->setLayoutDirection(m_direction);
    // Alignment is stored item by item, so items added after this call do not have it.
    for (int i = 0; i < combo->count(); ++i)
        combo->setItemData(i, QVariant::fromValue(m_alignment | Qt::AlignVCenter), Qt::TextAlignmentRole);
}

QXPopUpButton::QXPopUpButton(QWidget* parent)
    : QXViewLight(parent)
    , m_cell(this)
{
    m_combo = new QComboBox(this);
    m_combo->setFocusPolicy(Qt::StrongFocus);
    // A caption's mnemonic gives focus only to a buddy that takes focus; the tab chain skips a
    // widget with a proxy, so the pop-up stays one stop.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_combo);
    // Fires for changes made in code as well as by the user, and already when the first item is
    // added, since an empty combo box makes that item current.
    connect(
        m_combo, &QComboBox::currentIndexChanged, this, [this] { emit selectedTagChanged(selectedTag()); });
}

QXPopUpButton::~QXPopUpButton()
{
    // The observer's callback captures this, so it must be gone before the object is.
    if (m_observing)
        platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// An item added after awakeFromNib keeps its title as given, and gets its item font only at the
// next text-size refresh.
void QXPopUpButton::addItemWithTitle(const QString& title, qint64 tag)
{
    m_combo->addItem(title, tag);
    invalidateIntrinsicContentSize();
}

// Titles are translated before the font step, so the size is taken from the texts the user will
// see. A second call would look up titles already translated.
void QXPopUpButton::awakeFromNib()
{
    for (int i = 0; i < m_combo->count(); ++i) {
        const QString title = m_combo->itemText(i);
        if (!title.isNull())
            m_combo->setItemText(i, QXMessagesObject::QXLocalizeString(title));
    }
    initControl();
    qxUINeedRefreshDueToDynamicFont();
    qxUINeedRefresh();
    m_cell.awakeFromNib();
}

void QXPopUpButton::qxUINeedRefresh()
{
    QPalette palette = m_combo->palette();
    const QColor ground = QXColor::backgroundColorColoredNoTransparency();
    const QColor overlay = QXColor::darkerBackgroundOverlay();
    // Mixes the overlay into the ground by its alpha to get one opaque button colour: a ground
    // channel of 0.8 under an overlay of 0 with alpha 0.1 gives 0.8 × 0.9 + 0 × 0.1 = 0.72.
    const double a = overlay.alphaF();
    const QColor button = QColor::fromRgbF(ground.redF() * (1 - a) + overlay.redF() * a,
        ground.greenF() * (1 - a) + overlay.greenF() * a, ground.blueF() * (1 - a) + overlay.blueF() * a);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::Window, ground);
    palette.setColor(QPalette::Base, ground);
    palette.setColor(QPalette::ButtonText, QXColor::qxLabelColor());
    palette.setColor(QPalette::Text, QXColor::qxLabelColor());
    palette.setColor(QPalette::WindowText, QXColor::qxLabelColor());
    palette.setColor(QPalette::Highlight, QXColor::tintColor());
    m_combo->setPalette(palette);
}

void QXPopUpButton::initControl()
{
    // Registers once however often it is called; the flag also tells the destructor whether there
    // is something to remove.
    if (m_observing)
        return;
    m_observing = true;
    platform::NotificationCenter::defaultCenter().addObserver(this,
        QString::fromLatin1(ZVNotices::needRefreshDueToDynamicFont),
        [this](const platform::Notification&) { qxUINeedRefreshDueToDynamicFont(); });
}

void QXPopUpButton::qxUINeedRefreshDueToDynamicFont()
{
    const QFont font = QXFontManager::sharedInstance().qxPreferredFontForTextStyle(0);
    m_combo->setFont(font);
    for (int i = 0; i < m_combo->count(); ++i)
        m_combo->setItemData(i, font, Qt::FontRole);
    // The longest title stays whole at every text size, growing and shrinking with it.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The new font changes the combo's size hint, and the intrinsic size is read from that hint,
    // so both widgets must have their geometry asked for again.
    m_combo->updateGeometry();
    invalidateIntrinsicContentSize();
    updateGeometry();
}

int QXPopUpButton::numberOfItems() const
{
    return m_combo->count();
}
QString QXPopUpButton::itemTitleAtIndex(int index) const
{
    return m_combo->itemText(index);
}
QFont QXPopUpButton::itemFontAtIndex(int index) const
{
    return m_combo->itemData(index, Qt::FontRole).value<QFont>();
}

// Gives -1 when nothing is selected, so an item tagged -1 could not be told apart from no
// selection.
qint64 QXPopUpButton::selectedTag() const
{
    return m_combo->currentIndex() < 0 ? -1 : m_combo->currentData().toLongLong();
}

// An unknown tag leaves the selection as it is; among items with equal tags the first one is
// chosen.
void QXPopUpButton::selectItemWithTag(qint64 tag)
{
    const int index = m_combo->findData(tag);
    if (index >= 0)
        m_combo->setCurrentIndex(index);
}

QSizeF QXPopUpButton::intrinsicContentSize() const
{
    const QSize hint = m_combo->sizeHint();
    return QSizeF(hint.width(), hint.height());
}

void QXPopUpButton::layout()
{
    QXViewLight::layout();
    m_combo->setGeometry(rect());
}
