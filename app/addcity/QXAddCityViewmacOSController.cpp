/*
 * Builds the add-city panel and links its views to a table view source. Typed text becomes the
 * source's search term; reloadData and moveSelectionToIndex carry row count and selection back to
 * the table. The Add button, Return and a double click all end in addNewCity. initCustomControl
 * builds views and source once, and removeCustomControl has to take them down before the
 * controller is dropped. Escape, Return and the arrow keys work from the search field, so the user
 * can search and choose without leaving it.
 */
#include "app/addcity/QXAddCityViewmacOSController.h"

#include "app/addcity/ZVAddButtonCell.h"
#include "app/addcity/ZVAddCityTableView.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/shell/QXOSVersion.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/buttons/QXButtonMembers.h"
#include "app/interfacekit/fonts/QXFont.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/text/QXLabel.h"
#include "app/interfacekit/text/ZVSearchField.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"

#include <QAction>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

namespace {
constexpr double kMargin = 8;
constexpr double kFieldLeading = 9;
constexpr double kTitleLeading = 10;
constexpr double kTitleTop = 8;
constexpr double kTitleHeight = 14;
// 8 + 14 + 4 = 26, so the field and the Add button span 26 to 48.
constexpr double kControlTop = kTitleTop + kTitleHeight + 4;
constexpr double kControlHeight = 22;
constexpr double kAddButtonWidth = 50;
} // namespace

QXAddCityViewmacOSController::QXAddCityViewmacOSController(QWidget* parent)
    : QXView(parent)
{
    setAccessibleName(QXMessagesObject::QXLocalizeString(QStringLiteral("Add City")));
}

QXAddCityViewmacOSController::~QXAddCityViewmacOSController()
{
    // removeCustomControl leaves this observer registered, and its callback captures this object.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // A source is left here only if removeCustomControl was not called; it must not keep a pointer
    // to a destroyed delegate.
    if (m_source)
        m_source->setCityTableViewDelegate(nullptr);
}

QXButton* QXAddCityViewmacOSController::addButton() const
{
    return m_addButton;
}

void QXAddCityViewmacOSController::initCustomControl(bool isHorizontal, ZVClockTableViewSource::Loader loader)
{
    // A second call changes nothing, and its loader is ignored.
    if (m_isBuilt)
        return;
    m_isHorizontal = isHorizontal;
    platform::NotificationCenter::defaultCenter().addObserver(this,
        QString::fromLatin1(ZVNotices::needRefreshDueToDynamicFont),
        [this](const platform::Notification&) { qxUINeedRefreshDueToDynamicFont(); });
    // The views come first, so that a delegate call made during loading finds the table and the
    // Add button.
    builAddCitydUI();
    loadViewSource(std::move(loader));
}

void QXAddCityViewmacOSController::loadViewSource(ZVClockTableViewSource::Loader loader)
{
    m_source = std::make_unique<ZVClockTableViewSource>();
    // An empty loader leaves the source's own one in place.
    if (loader)
        m_source->setLoader(std::move(loader));
    // Set before loading starts, so that no result can arrive without a receiver.
    m_source->setCityTableViewDelegate(this);
    m_source->loadSource();
}

void QXAddCityViewmacOSController::builAddCitydUI()
{
    // Set at the start because layout, called at the end, returns early without it.
    m_isBuilt = true;
    auto placed = [](platform::View* view) {
        view->setTranslatesAutoresizingMaskIntoConstraints(true);
        return view;
    };
    if (m_isHorizontal) {
        m_cancelButton = new QXCancelButton(this);
        placed(m_cancelButton);
        m_cancelButton->setTitleFont(QXFont::fontForTextWithWeightForSizeIsBold(0, 11, false));
        m_cancelButton->setTitle(QXMessagesObject::QXLocalizeString(QStringLiteral("Cancel")));
        m_cancelButton->setBordered(false);
        m_cancelButton->initControl();
        m_cancelButton->addTargetWithActionForControlEvents(this, [this](QXButton*) { closeCancelPancel(); });
    }
    m_titleLabel = new QXLabel(this);
    placed(m_titleLabel);
    m_titleLabel->setFont(QXFont::fontForTextWithWeightForSizeIsBold(0, 10, false));
    m_titleLabel->setStringValue(QXMessagesObject::addCityChooseACity());
    m_titleLabel->setIsHiddenFromAccessibility(true);
    m_titleLabel->initControl();

    m_addButton = new ZVAddButtonCell(this);
    placed(m_addButton);
    m_addButton->setAccessibleName(QXMessagesObject::QXLocalizeString(QStringLiteral("Add city")));
    m_addButton->initControl();
    // Stays disabled until reloadData finds at least one row.
    m_addButton->setEnabled(false);
    m_addButton->addTargetWithActionForControlEvents(this, [this](QXButton*) { addNewCity(); });

    m_searchField = new ZVSearchField(this);
    placed(m_searchField);
    m_searchField->setAccessibleName(QXMessagesObject::QXLocalizeString(QStringLiteral("Search city")));
    m_searchField->editor()->setAccessibleName(m_searchField->accessibleName());
    // Key presses go to the inner line edit, so the filter sits there and not on the surrounding
    // field.
    m_searchField->editor()->installEventFilter(this);
    // The field's clear button also moves the keyboard to the list.
    // Its button draws an icon alone: a screen reader reads the action's name.
    for (QAction* action : m_searchField->editor()->findChildren<QAction*>()) {
        // This is the object name Qt gives the line edit's built-in clear action. If no action has
        // it, the loop changes nothing.
        if (action->objectName() != QLatin1String("_q_qlineeditclearaction"))
            continue;
        // Queued, so that the line edit finishes handling the click before the text is reset and
        // the focus moves.
        connect(action, &QAction::triggered, this, &QXAddCityViewmacOSController::clearSearchField,
            Qt::QueuedConnection);
        action->setText(QXMessagesObject::QXLocalizeString(QStringLiteral("Clear")));
        for (QToolButton* button : m_searchField->editor()->findChildren<QToolButton*>())
            if (button->defaultAction() == action)
                button->setAccessibleName(action->text());
    }
    // The source is created after the views and dropped before them, so it can be null here.
    connect(m_searchField, &ZVSearchField::searchTextChanged, this, [this](const QString& text) {
        if (m_source)
            m_source->setSearchTerm(text);
    });

    m_table = new ZVAddCityTableView(this);
    placed(m_table);
    m_table->setAccessibleName(QXMessagesObject::QXLocalizeString(QStringLiteral("List of cities")));
    m_table->setRowHeight(tableViewHeightOfRow());
    m_table->setTextProvider(
        [this](qsizetype row) { return m_source ? m_source->textAtRow(row) : QString(); });
    connect(m_table, &ZVAddCityTableView::escapePressed, this, &QXAddCityViewmacOSController::escKey);
    connect(m_table, &ZVAddCityTableView::returnPressed, this, &QXAddCityViewmacOSController::addNewCity);
    connect(m_table, &ZVAddCityTableView::rowDoubleClicked, this, [this] { addNewCity(); });
    connect(m_table, &ZVAddCityTableView::moveSelectionRequested, this,
        &QXAddCityViewmacOSController::moveTableViewSlectionDown);
    // Needs the finished search field, whose palette it sets.
    qxUINeedRefresh();
    layout();
}

void QXAddCityViewmacOSController::layout()
{
    QXView::layout();
    // Resizes can arrive before the views are built or after they are removed.
    if (!m_isBuilt)
        return;
    const double w = bounds().width();
    const double h = bounds().height();
    const bool rtl = isInterfaceRightToLeft();
    // Frames are worked out left to right from the leading edge and mirrored for right-to-left.
    auto place = [w, rtl](platform::View* view, double x, double y, double width, double height) {
        if (!view)
            return;
        width = std::max(0.0, width);
        // With w = 320, a view at x = 10 and 100 wide lands at 320 - 10 - 100 = 210 when mirrored.
        // The width is clamped first so that the mirrored x uses the final value.
        view->setLayoutGeometry(QRectF(rtl ? w - x - width : x, y, width, std::max(0.0, height)));
    };
    double titleWidth = w - kTitleLeading - kMargin;
    if (m_cancelButton) {
        // At w = 420, a text 38 wide still gets 44 points and starts at 368. The room for the
        // title then falls from 402 to 350.
        const double cancelWidth = std::max(44.0, m_cancelButton->intrinsicContentSize().width());
        place(m_cancelButton, w - kMargin - cancelWidth, kTitleTop - 2 - 2, cancelWidth, kTitleHeight + 4);
        titleWidth -= cancelWidth + kMargin;
    }
    if (m_titleLabel) {
        // As wide as its text, so that it stays on the leading side in either direction.
        const double textWidth = m_titleLabel->intrinsicContentSize().width();
        // A width of 0 or less gives no usable measure, so the title keeps all the room. Rounding
        // up avoids cutting off a fraction of the last letter.
        if (textWidth > 0)
            titleWidth = std::min(titleWidth, std::ceil(textWidth));
    }
    place(m_titleLabel, kTitleLeading, kTitleTop, titleWidth, kTitleHeight);
    place(m_addButton, w - kMargin - kAddButtonWidth, kControlTop, kAddButtonWidth, kControlHeight);
    // At w = 420 the field is 345 wide and ends at 354; the Add button starts at 362, which leaves
    // a gap of 8.
    place(m_searchField, kFieldLeading, kControlTop, w - kFieldLeading - 2 * kMargin - kAddButtonWidth,
        kControlHeight);
    place(m_table, 0, kHeaderHeight, w, h - kHeaderHeight);
}

void QXAddCityViewmacOSController::removeCustomControl()
{
    if (m_source) {
        // Detached first, so that clearing the source cannot call back into views about to be
        // removed.
        m_source->setCityTableViewDelegate(nullptr);
        m_source->clearSource();
        m_source.reset();
    }
    cleanUIBeforeDealloc();
}

void QXAddCityViewmacOSController::cleanUIBeforeDealloc()
{
    if (m_observedWindow)
        m_observedWindow->removeEventFilter(this);
    m_observedWindow = nullptr;
    if (m_table) {
        // The table lives on until its deferred deletion, so its provider, which captures this
        // object, and its connections are cut now.
        m_table->setTextProvider({});
        m_table->disconnect(this);
    }
    if (m_searchField) {
        m_searchField->disconnect(this);
        if (m_searchField->editor())
            m_searchField->editor()->removeEventFilter(this);
    }
    for (platform::View* view : subviews()) {
        view->removeFromSuperview();
        // Deferred, because a handler of one of these views, such as the Cancel click, may still
        // be running.
        view->deleteLater();
    }
    m_isBuilt = false;
}

qsizetype QXAddCityViewmacOSController::tableViewSelectedRow() const
{
    return m_table ? m_table->selectedRow() : -1;
}

void QXAddCityViewmacOSController::addNewCity()
{
    // The row is passed on as it is, including the -1 that stands for a missing table.
    if (m_source)
        m_source->addCityAtRow(tableViewSelectedRow());
}

void QXAddCityViewmacOSController::closeCancelPancel()
{
    // Only the flag changes; the container drops this controller once its closing animation has
    // ended.
    if (ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel())
        menus->setIsAddCityPanelVisible(false);
}

void QXAddCityViewmacOSController::clearSearchField()
{
    if (m_searchField)
        m_searchField->setStringValue(QString());
    // Set directly as well, so the filter is reset whether or not the change of text above sends a
    // signal.
    if (m_source)
        m_source->setSearchTerm(QString());
    if (m_table)
        m_table->setFocus(Qt::OtherFocusReason);
}

void QXAddCityViewmacOSController::escKey()
{
    // Escape works in steps. With text in the focused field, the first press clears it, the second
    // moves the focus to the list and the third closes the panel. From an empty search with the
    // list focused, one press closes it.
    if (m_searchField && !m_searchField->stringValue().isEmpty()) {
        m_searchField->setStringValue(QString());
        if (m_source)
            m_source->setSearchTerm(QString());
    } else if (m_table && m_table->hasFocus()) {
        closeCancelPancel();
    } else if (m_table) {
        m_table->setFocus(Qt::OtherFocusReason);
    }
}

double QXAddCityViewmacOSController::tableViewHeightOfRow()
{
    // 0 means no height has been worked out yet. The value is then kept until a text size change
    // replaces it.
    if (m_cellHeightForDynamic != 0)
        return m_cellHeightForDynamic;
    m_cellHeightForDynamic = QXOSVersion::OSVersion() < 16 ? 20 : 24;
    return m_cellHeightForDynamic;
}

void QXAddCityViewmacOSController::reloadData()
{
    // Without a source the count is 0, which empties the table and disables the Add button.
    const qsizetype rows = m_source ? m_source->filteredCount() : 0;
    if (m_addButton)
        m_addButton->setEnabled(rows > 0);
    if (m_table)
        m_table->reloadDataWithRowCount(rows);
}

void QXAddCityViewmacOSController::moveSelectionToIndex(qsizetype index)
{
    if (m_table)
        m_table->selectRowAndScroll(index);
}

void QXAddCityViewmacOSController::moveTableViewSlectionDown(bool down)
{
    // From row 4, down requests 5 and up requests 3. The request goes to the source, not straight
    // to the table.
    if (m_source)
        m_source->moveSelectionToIndex(tableViewSelectedRow() + (down ? 1 : -1));
}

void QXAddCityViewmacOSController::qxUINeedRefresh()
{
    QXView::qxUINeedRefresh();
    if (m_searchField && m_searchField->editor()) {
        // The field takes the dark look on a dark window.
        QPalette palette = m_searchField->editor()->style()->standardPalette();
        // The palette starts from the style's standard one at each refresh, so returning to a
        // light window needs no branch to undo these colours.
        if (QXColor::isBackgroundDark()) {
            palette.setColor(QPalette::Base, QColor(58, 58, 60));
            palette.setColor(QPalette::Text, QColor(235, 235, 235));
            palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
        }
        m_searchField->editor()->setPalette(palette);
    }
    if (m_table)
        m_table->setNeedsDisplay();
    if (m_addButton)
        m_addButton->setNeedsDisplay();
}

void QXAddCityViewmacOSController::qxUINeedRefreshDueToDynamicFont()
{
    QXView::qxUINeedRefreshDueToDynamicFont();
    // Rows keep the height of one line of the list's text at the current text size.
    const QFontMetricsF metrics(QXFont::fontForTextWithWeightForSizeIsBold(0, 13, false));
    const float measured = static_cast<float>(std::ceil(metrics.height()));
    // A line height of 26.3 is rounded up to 27 and used; one of 17.2 becomes 18 and gives way to
    // the minimum, 24 from system version 16 on and 20 before.
    if (measured > 0)
        m_cellHeightForDynamic = std::max(measured, QXOSVersion::OSVersion() < 16 ? 20.0f : 24.0f);
    if (m_table)
        m_table->setRowHeight(tableViewHeightOfRow());
    reloadData();
}

void QXAddCityViewmacOSController::qxViewDidMoveToWindow()
{
    QWidget* top = window();
    // The filter moves only when the window has really changed, while the focus request below is
    // made on every call.
    if (m_observedWindow != top) {
        if (m_observedWindow)
            m_observedWindow->removeEventFilter(this);
        m_observedWindow = top;
        // Without a parent, window() returns this object itself, which needs no filter on its own
        // events.
        if (top && top != this)
            top->installEventFilter(this);
    }
    // The field takes the keyboard shortly after the panel appears, so typing starts a search.
    QPointer<ZVSearchField> field = m_searchField;
    // The field may be deleted within the 0.1 seconds, so a guarded pointer is captured and
    // tested.
    platform::Dispatch::after(0.1, this, [field] {
        if (field && field->editor())
            field->editor()->setFocus(Qt::OtherFocusReason);
    });
}

bool QXAddCityViewmacOSController::eventFilter(QObject* watched, QEvent* event)
{
    if (m_searchField && watched == m_searchField->editor() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A handled key stops here and never reaches the line edit; other keys go on to normal
        // editing.
        if (handleSearchFieldKey(key->key(), key->modifiers()))
            return true;
    } else if (watched == m_observedWindow && event->type() == QEvent::WindowActivate) {
        // Returning to the window puts the keyboard back in the search field, but only while the
        // panel is visible.
        if (m_searchField && m_searchField->editor() && isVisible())
            m_searchField->editor()->setFocus(Qt::ActiveWindowFocusReason);
    }
    return QXView::eventFilter(watched, event);
}

// Returns true for the keys it takes over. Modifiers are not looked at, so Shift+Return acts like
// Return.
bool QXAddCityViewmacOSController::handleSearchFieldKey(int key, Qt::KeyboardModifiers)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        addNewCity();
        return true;
    case Qt::Key_Escape:
        escKey();
        return true;
    case Qt::Key_Down:
        // The selection moves in the list while the focus stays in the field, so typing can go on.
        moveTableViewSlectionDown(true);
        return true;
    case Qt::Key_Up:
        moveTableViewSlectionDown(false);
        return true;
    case Qt::Key_Tab:
        // Tab goes straight to the list, past the Add button.
        if (m_table)
            m_table->setFocus(Qt::TabFocusReason);
        return true;
    default:
        return false;
    }
}

void QXAddCityViewmacOSController::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, for instance when a minimised window is
    // restored, and do not trigger the focus request below.
    QXView::showEvent(event);
    // A panel made as a child of its container is in the window from its first moment, so no
    // window change announces it: being shown is what gives the field the keyboard.
    if (!event->spontaneous())
        qxViewDidMoveToWindow();
}

void QXAddCityViewmacOSController::resizeEvent(QResizeEvent* event)
{
    QXView::resizeEvent(event);
    layout();
}
