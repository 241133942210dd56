// Kit controls in their states: buttons, today button and swatches, week-day control, token
// fields, tool bar, pop-up button and date pickers.
#include "app/core/geometry/QXBezierPath.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/tokens/ZVTokenIdentifiersObject.h"
#include "app/interfacekit/buttons/QXButton.h"
#include "app/interfacekit/buttons/QXButtonMembers.h"
#include "app/interfacekit/buttons/QXTodayTextButton.h"
#include "app/interfacekit/controls/QXSegmentedControl.h"
#include "app/interfacekit/icons/QXMiniIconsPaths.h"
#include "app/interfacekit/menus/QXPopUpButton.h"
#include "app/interfacekit/menus/QXToolBar.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/pickers/QXDatePicker.h"
#include "app/interfacekit/tokens/QXTokenTextField.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "tools/snapshot/SnapshotRegistry.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QPainter>

namespace {

// A mini icon as an image, for the tool-bar buttons.
QImage iconImage(int id)
{
    // 48 pixels at a ratio of 2 make an icon of 24 by 24 points, and the painter below works in
    // those points.
    QImage image(QSize(48, 48), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    // A new QImage holds undefined pixels, so it has to be cleared before the antialiased path is
    // blended onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // An id without a path leaves the image fully transparent, and the button still gets an image
    // of the usual size.
    if (std::optional<QXBezierPath> path = QXMiniIconsPaths::bezierPathFor(id)) {
        // Design coordinates grow upwards.
        painter.translate(0, 24);
        // Together with the translation this maps y to 24 - y: a design point at 0 lands on the
        // bottom edge and one at 24 on the top edge.
        painter.scale(1, -1);
        painter.fillPath(path->painterPath(), Qt::black);
    }
    return image;
}

// The looks exclude each other: a picture shows one at a time, and pushButton turns the value into
// the matching call on the button.
enum class ButtonState { Normal, Hovered, Pressed, Disabled, On };

// Draws one button in the given state. The three setters at the end run for every state, each with
// a test that one state meets, so Normal and Hovered come out enabled, off and not highlighted.
QImage pushButton(ButtonState state, const SnapshotContext& context)
{
    SnapshotBackdrop view(QSizeF(120, 40));
    auto* button = new QXButton;
    button->setTitle(QStringLiteral("Done"));
    button->initControl();
    snapshotPin(view, button, 10, 8, 100, 24);
    // The button gets its frame here, before the enter event, so the point (5, 5) lies inside its
    // 100 by 24 area.
    view.layoutSubtreeIfNeeded();
    if (state == ButtonState::Hovered) {
        // Hover has no setter, so the button is sent the event a real pointer would cause.
        // sendEvent delivers it at once and does not take ownership, which is why the event can
        // live on the stack.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(button, &enter);
    }
    button->setHighlighted(state == ButtonState::Pressed);
    button->setEnabled(state != ButtonState::Disabled);
    button->setState(state == ButtonState::On ? QXButton::On : QXButton::Off);
    return snapshotOfView(view, context);
}

QImage checkBoxes(const SnapshotContext& context)
{
    // Room for the titles at the largest text size.
    SnapshotBackdrop view(QSizeF(260, 72));
    // One box is left as it starts and the other is switched on, so both looks are in one picture.
    // The rows are 28 high at 6 and 38, which leaves 4 points between them.
    auto* off = new QXButtonCheckBox;
    off->setTitle(QStringLiteral("Show days off"));
    off->initControl();
    auto* on = new QXButtonCheckBox;
    on->setTitle(QStringLiteral("Show in menu bar"));
    on->initControl();
    on->setState(QXButton::On);
    snapshotPin(view, off, 8, 6, 250, 28);
    snapshotPin(view, on, 8, 38, 250, 28);
    return snapshotOfView(view, context);
}

// Draws four shape buttons and the gear in a row. The pressed variant highlights just the right
// arrow and the gear; the other three stay at rest beside them for comparison.
QImage shapeButtons(bool pressed, const SnapshotContext& context)
{
    SnapshotBackdrop view(QSizeF(200, 40));
    auto* right = new QXRightArrowButton;
    auto* left = new QXLeftArrowButton;
    auto* rightLarge = new QXRightArrowButtonLarge;
    auto* back = new QXBackButton;
    auto* gear = new QXGearPrefButton;
    int x = 6;
    // The four share a base class and the same set-up calls. The gear is prepared separately
    // below, with awakeFromNib and an explicit key-window state.
    for (QXButtonWithShape* button :
        std::initializer_list<QXButtonWithShape*> { right, left, rightLarge, back }) {
        button->initCustomControl();
        button->bindWindowColor();
        // Centres each button in the 40-point height: a 22-point one starts at 9, the 30-point one
        // at 5.
        const double height = button == rightLarge ? 30 : 22;
        snapshotPin(view, button, x, (40 - height) / 2, button == rightLarge ? 30 : 22, height);
        // A fixed step, whatever the button's width: it leaves 14 points after a small button and
        // 6 after the large one. After four steps x is 150, where the gear goes, ending at 174 of
        // 200.
        x += 36;
    }
    gear->awakeFromNib();
    gear->windowKeyDidChange(true);
    snapshotPin(view, gear, x, 8, 24, 24);
    view.layoutSubtreeIfNeeded();
    right->setHighlighted(pressed);
    gear->setHighlighted(pressed);
    return snapshotOfView(view, context);
}

// Places the today, cancel and OK buttons side by side at their natural widths. Titles and roles
// are set before those widths are read, because the positions of the later buttons depend on them.
QImage todayButtons(bool pressed, const SnapshotContext& context)
{
    SnapshotBackdrop view(QSizeF(300, 40));
    auto* today = new QXTodayTextButton;
    today->initControl();
    auto* ok = new QXOkCancelButton;
    ok->setTitle(QStringLiteral("Show"));
    ok->setIsOkButton(true);
    ok->initControl();
    auto* cancel = new QXOkCancelButton;
    cancel->setTitle(QStringLiteral("Cancel"));
    cancel->initControl();
    snapshotPin(view, today, 8, 9, today->intrinsicContentSize().width(), 22);
    // The left margin of 8, the today button and a gap of 8. If today is 60 wide, cancel starts at
    // 76; if cancel is 70 wide, the OK button starts at 154.
    const double cancelX = 16 + today->intrinsicContentSize().width();
    snapshotPin(view, cancel, cancelX, 6, cancel->intrinsicContentSize().width(), 28);
    snapshotPin(view, ok, cancelX + cancel->intrinsicContentSize().width() + 8, 6,
        ok->intrinsicContentSize().width(), 28);
    view.layoutSubtreeIfNeeded();
    today->setHighlighted(pressed);
    // The pressed picture combines the highlight with an alpha of 0.7, set here directly. The
    // cancel and OK buttons look the same in both variants.
    if (pressed)
        today->qxSetAlphaValue(0.7);
    return snapshotOfView(view, context);
}

QImage swatches(bool key, const SnapshotContext& context)
{
    // A static override shared by all swatches, so the picture does not depend on whether a real
    // window has the focus. It is set before the swatches are created and must be cleared after
    // the picture, or later items would inherit it.
    KVColorThemeButton::setKeyWindowForTesting(key);
    SnapshotBackdrop view(QSizeF(200, 50));
    // One row shows three looks: 0 and 1 are plain, 2 is switched on and 3 is disabled. The
    // swatches start at 5, 53, 101 and 149, 8 points apart, and the last ends at 189 of 200.
    for (int color = 0; color < 4; ++color) {
        auto* swatch = new KVColorThemeButton;
        swatch->setTag(color);
        swatch->awakeFromNib();
        swatch->setState(color == 2 ? QXButton::On : QXButton::Off);
        swatch->setEnabled(color != 3);
        snapshotPin(view, swatch, 5 + color * 48, 5, 40, 40);
    }
    QImage image = snapshotOfView(view, context);
    KVColorThemeButton::setKeyWindowForTesting(std::nullopt);
    return image;
}

// Gives each segment 44 points, with a margin of 5 on both sides. Seven segments make a control of
// 308 on a backdrop of 318, a single one 44 on 54.
QImage weekDays(int segments, const SnapshotContext& context)
{
    SnapshotBackdrop view(QSizeF(segments * 44 + 10, 34));
    auto* control = new QXSegmentedControl(segments);
    // The same days off are given whatever the number of segments, so the single-segment picture
    // uses this list too.
    control->setWeeklyDaysOff(QStringLiteral("1,7"));
    snapshotPin(view, control, 5, 5, segments * 44, 24);
    return snapshotOfView(view, context);
}

// Shows two single tokens above an editable field that mixes tokens and text. The disabled variant
// changes the lower field alone.
QImage tokenFields(bool disabled, const SnapshotContext& context)
{
    SnapshotBackdrop view(QSizeF(300, 70));
    auto* palette = new QXTokenField(QString::fromLatin1(ZVTokenIdentifiersObject::tokenHour));
    palette->initControl();
    snapshotPin(view, palette, 8, 6, palette->intrinsicContentSize().width(), 24);
    auto* palette2 = new QXTokenField(QString::fromLatin1(ZVTokenIdentifiersObject::tokenMonth));
    palette2->initControl();
    // Starts 8 points after the first token, whose natural width depends on its label and on the
    // text size.
    snapshotPin(view, palette2, 16 + palette->intrinsicContentSize().width(), 6,
        palette2->intrinsicContentSize().width(), 24);
    auto* field = new QXTokenTextField;
    snapshotPin(view, field, 8, 38, 284, 24);
    field->awakeFromNib();
    // Identifiers and plain text share one list, in reading order. The last entry is spelled out
    // here instead of coming from ZVTokenIdentifiersObject, so the picture shows what the field
    // makes of such a name.
    field->setTokens({ QString::fromLatin1(ZVTokenIdentifiersObject::tokenHour), QStringLiteral(":"),
        QString::fromLatin1(ZVTokenIdentifiersObject::tokenMinute), QStringLiteral(" on "),
        QStringLiteral("token.unknown") });
    field->setEnabled(!disabled);
    return snapshotOfView(view, context);
}

// A format longer than its field, the caret at its end: the field shows the end, within its frame.
QImage tokenFieldScrolled(const SnapshotContext& context)
{
    // The field is 184 points wide, and the sentence set below is meant to need more than that.
    SnapshotBackdrop view(QSizeF(200, 40));
    auto* field = new QXTokenTextField;
    snapshotPin(view, field, 8, 8, 184, 24);
    field->awakeFromNib();
    field->setTokens({ QStringLiteral("The meeting starts at "),
        QString::fromLatin1(ZVTokenIdentifiersObject::tokenHour), QStringLiteral(":"),
        QString::fromLatin1(ZVTokenIdentifiersObject::tokenMinute), QStringLiteral(" in ") });
    // A selection of length 0 is a caret. The length has to be read after setTokens, since it is
    // the position just behind the last token.
    field->setEditorSelection({ field->editorLength(), 0 });
    return snapshotOfView(view, context);
}

QImage toolBar(const SnapshotContext& context)
{
    SnapshotBackdrop view(QSizeF(240, 56));
    auto* bar = new QXToolBar;
    // Its hosts give the bar the palette of the window it stands in.
    QPalette ground = bar->palette();
    // palette() gave a copy, so the new colour reaches the bar through the setPalette call that
    // follows. The other roles keep the bar's own colours.
    ground.setColor(QPalette::Window, QXColor::backgroundColorColoredNoTransparency());
    bar->setPalette(ground);
    snapshotPin(view, bar, 0, 3, 240, 50);
    // Each title is paired with the id that iconImage looks up. Two tabs use the same icon.
    const QList<std::pair<QString, int>> tabs = { { QStringLiteral("General"), 3 },
        { QStringLiteral("Hours"), 4 }, { QStringLiteral("Days Off"), 4 }, { QStringLiteral("Notes"), 2 } };
    // The tag equals the position in the bar, so the number 1 given to setSelectedTab below means
    // Hours whether it is taken as a tag or as an index. Keep the two in step when adding tabs.
    for (int i = 0; i < tabs.size(); ++i) {
        auto* button = new QXToolBarButton;
        button->setTitle(tabs[i].first);
        button->setImage(iconImage(tabs[i].second));
        button->setTag(i);
        bar->addItem(button);
    }
    bar->awakeFromNib();
    bar->setSelectedTab(1);
    // The backdrop's layout runs first, so the bar has its 240 by 50 frame when its own layout is
    // asked for.
    view.layoutSubtreeIfNeeded();
    bar->layout();
    // Index 2, Days Off, is highlighted while Hours is selected, so one picture holds a selected,
    // a highlighted and two plain buttons. The index needs at least three tabs in the list above.
    bar->items()[2]->setHighlighted(true);
    return snapshotOfView(view, context);
}

QImage popUp(const SnapshotContext& context)
{
    SnapshotBackdrop view(QSizeF(180, 36));
    auto* popup = new QXPopUpButton;
    // The items are in place before awakeFromNib. Nothing here selects one, so the picture shows
    // the title the control settles on by itself.
    popup->addItemWithTitle(QStringLiteral("Monday"), 2);
    popup->addItemWithTitle(QStringLiteral("Sunday"), 1);
    popup->awakeFromNib();
    snapshotPin(view, popup, 8, 5, 164, 26);
    return snapshotOfView(view, context);
}

// Draws the date picker either as a clock with a calendar or as a row of fields. hours24 matters
// to the fields alone; the grid branch does not read it.
QImage pickers(bool grid, bool hours24, const SnapshotContext& context)
{
    SnapshotBackdrop view(QSizeF(grid ? 190 : 250, grid ? 176 : 40));
    auto* picker = new QXDatePicker;
    picker->initControl();
    const std::optional<platform::TimeZone> paris
        = QXDateCalendarTimeZone::timezoneWithName(QStringLiteral("Europe/Paris"));
    // The zone decides which wall-clock time is shown: the instant below is 14:45 UTC and reads
    // 15:45 in Paris, one hour ahead in mid-March. If the zone is not found, the calendar keeps
    // its own and the hour may differ.
    platform::Calendar calendar = platform::Calendar::gregorian();
    if (paris)
        calendar.setTimeZone(*paris);
    picker->setCalendar(calendar);
    // 14 March 2026, 15:45 in Paris.
    picker->setDateValue(platform::Date(1773499500));
    if (grid) {
        picker->setDatePickerStyle(QXDatePicker::Style::ClockAndCalendar);
        snapshotPin(view, picker, 10, 10, 168, 156);
    } else {
        // The elements are flags joined together: this asks for the date and for hours and
        // minutes.
        picker->setDatePickerElements(QXDatePicker::YearMonthDay | QXDatePicker::HourMinute);
        snapshotPin(view, picker, 10, 8, 230, 24);
        // The hour field follows the 24-hour setting.
        if (RBPrefTimeFormatModel* model = QXPreferencesModel::sharedInstance().clockModel()) {
            // The setting belongs to the shared preferences, so its exact value is kept and put
            // back once the picture is taken. It is changed before the picker gets the focus and
            // is drawn.
            const qint64 saved = model->use24h();
            model->setUse24h(hours24 ? 1 : 0);
            picker->setFocus();
            picker->removeControl();
            QImage image = snapshotOfView(view, context);
            model->setUse24h(saved);
            return image;
        }
    }
    // Reached by the grid, and by the fields when there is no time format model. The steps match
    // those of the branch above: focus, then removeControl, then the picture, so a change to one
    // belongs in both.
    picker->setFocus();
    picker->removeControl();
    return snapshotOfView(view, context);
}

// The lambda is called on the spot, so initialising this constant registers the pictures of the
// file. The value true merely gives the constant something to hold.
const bool controlsRegistered = [] {
    const char* area = "interfacekit/controls";
    const QList<std::pair<QString, ButtonState>> states = { { QStringLiteral("normal"), ButtonState::Normal },
        { QStringLiteral("hovered"), ButtonState::Hovered },
        { QStringLiteral("pressed"), ButtonState::Pressed },
        { QStringLiteral("disabled"), ButtonState::Disabled }, { QStringLiteral("on"), ButtonState::On } };
    for (const auto& [name, state] : states) {
        // The temporary is gone at the end of the statement, so its constructor does the
        // registering. The state is captured by value because the list is local and no longer
        // exists when the picture is drawn. The names read button-normal, button-hovered and so
        // on.
        SnapshotItem(area, QStringLiteral("button-%1").arg(name),
            [state](const SnapshotContext& c) { return pushButton(state, c); });
    }
    // The boxes stand out 3:1 as drawn in every window colour: a fault fails --check.
    snapshotAddInEveryLook(area, QStringLiteral("check-boxes"), checkBoxes);
    SnapshotItem(area, QStringLiteral("shape-buttons"),
        [](const SnapshotContext& c) { return shapeButtons(false, c); });
    SnapshotItem(area, QStringLiteral("shape-buttons-pressed"),
        [](const SnapshotContext& c) { return shapeButtons(true, c); });
    SnapshotItem(area, QStringLiteral("today-ok-cancel"),
        [](const SnapshotContext& c) { return todayButtons(false, c); });
    SnapshotItem(area, QStringLiteral("today-pressed"),
        [](const SnapshotContext& c) { return todayButtons(true, c); });
    SnapshotItem(
        area, QStringLiteral("swatches-key"), [](const SnapshotContext& c) { return swatches(true, c); });
    SnapshotItem(area, QStringLiteral("swatches-not-key"),
        [](const SnapshotContext& c) { return swatches(false, c); });
    // The same control at its two extremes here: a full week and a single day.
    SnapshotItem(area, QStringLiteral("week-days"), [](const SnapshotContext& c) { return weekDays(7, c); });
    SnapshotItem(
        area, QStringLiteral("week-days-single"), [](const SnapshotContext& c) { return weekDays(1, c); });
    SnapshotItem(
        area, QStringLiteral("token-fields"), [](const SnapshotContext& c) { return tokenFields(false, c); });
    SnapshotItem(area, QStringLiteral("token-field-scrolled"), tokenFieldScrolled);
    SnapshotItem(area, QStringLiteral("token-fields-disabled"),
        [](const SnapshotContext& c) { return tokenFields(true, c); });
    SnapshotItem(area, QStringLiteral("tool-bar"), toolBar);
    SnapshotItem(area, QStringLiteral("pop-up"), popUp);
    // This item and the next differ in the 24-hour setting alone, so comparing them shows its
    // effect on the 15:45 of the hour field.
    SnapshotItem(area, QStringLiteral("date-picker-fields"),
        [](const SnapshotContext& c) { return pickers(false, false, c); });
    SnapshotItem(area, QStringLiteral("date-picker-fields-24h"),
        [](const SnapshotContext& c) { return pickers(false, true, c); });
    // The second argument, hours24, has no effect on the grid.
    SnapshotItem(area, QStringLiteral("date-picker-grid"),
        [](const SnapshotContext& c) { return pickers(true, false, c); });
    return true;
}();

} // namespace
