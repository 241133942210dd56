// Kit items: every mini icon, every text role, labels and text fields in their states.
#include "app/interfacekit/icons/QXCALayerMiniIcons.h"
#include "app/interfacekit/icons/QXCALayerMiniIconsComplications.h"
#include "app/interfacekit/icons/QXMiniIconsPaths.h"
#include "app/interfacekit/images/QXImage.h"
#include "app/interfacekit/images/QXImageView.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/text/QXLabel.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "app/interfacekit/text/QXTextField.h"
#include "app/interfacekit/text/QXTextLabel.h"
#include "app/interfacekit/text/QXTextSubPxText.h"
#include "app/interfacekit/text/QXViewTextDrawing.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "tools/snapshot/SnapshotRegistry.h"

#include <QPainter>

namespace {

// Registers pictures of the interface kit's icons, text roles, labels, fields and images. Three
// file-scope constants are set by lambdas that run during static initialisation, and these hand
// SnapshotItem a group, a name and a closure taking the context. Most closures call a helper that
// builds a SnapshotBackdrop on the stack, fills it and returns snapshotOfView, so a view lives
// just as long as its picture takes. Loop values are captured by copy, because the closures
// outlast the loops. Text attributes come from the one shared QXTextAttribute and are asked for
// when a picture is made, not at registration.
QImage icon(int id, bool highlightable, bool highlighted, bool mirrorInRtl, const SnapshotContext& context)
{
    SnapshotBackdrop view(QSizeF(40, 40));
    QXCALayerMiniIcons* layer = nullptr;
    // The highlighted flag counts only in this branch; a plain layer ignores it. The complication
    // is kept in a pointer of its own type until the flag is set, since the base pointer is used
    // for the calls both kinds share.
    if (highlightable) {
        auto* complication = new QXCALayerMiniIconsComplications;
        complication->setIsIconHighlighted(highlighted);
        layer = complication;
    } else {
        layer = new QXCALayerMiniIcons;
    }
    view.layer()->addSublayer(layer);
    // Icons that point somewhere face the other way in a right-to-left interface.
    layer->setIsHorizontalFlipped(mirrorInRtl && context.rightToLeft);
    // A margin of 8 on each side centres the icon: 8 + 24 + 8 = 40, the side of the backdrop.
    // Change the two sizes together.
    layer->setIconFrame(QRectF(8, 8, 24, 24));
    layer->setIconPath(id);
    return snapshotOfView(view, context);
}

// The lambda is called on the spot, and the constant exists so that its initialiser runs at
// start-up. The value true carries no result.
const bool iconsRegistered = [] {
    // The bound comes from the path table, so the list of plain icons follows iconCount without an
    // edit here.
    for (int id = 0; id < QXMiniIconsPaths::iconCount; ++id) {
        // These four ids alone ask for mirroring, and icon() flips them only if the context is
        // right-to-left too. A new directional icon has to be added to this test, or it will face
        // the same way in both directions.
        const bool pointing = id == 14 || id == 15 || id == 16 || id == 17;
        // The number is padded to two digits, so id 7 becomes icon-07 and id 14 stays icon-14,
        // which keeps the names in numeric order when sorted as long as ids stay below 100.
        SnapshotItem("interfacekit/icons", QStringLiteral("icon-%1").arg(id, 2, 10, QLatin1Char('0')),
            [id, pointing](const SnapshotContext& c) { return icon(id, false, false, pointing, c); });
    }
    // Each id gives two items that differ only in the highlighted flag. Mirroring is passed as
    // false, so these look the same way in either layout direction.
    for (int id : { 0, 1, 2, 3, 4 }) {
        SnapshotItem("interfacekit/icons", QStringLiteral("complication-%1-faint").arg(id),
            [id](const SnapshotContext& c) { return icon(id, true, false, false, c); });
        SnapshotItem("interfacekit/icons", QStringLiteral("complication-%1-highlighted").arg(id),
            [id](const SnapshotContext& c) { return icon(id, true, true, false, c); });
    }
    return true;
}();

// One text role: its sample text drawn in a box the width of a calendar cell row.
struct RoleView : SnapshotBackdrop {
    // Held by value: role() passes the result of a call, a temporary that is gone by the time the
    // view is drawn.
    QXTextAttributes attributes;
    QString text;
    RoleView(const QXTextAttributes& a, const QString& t)
        : SnapshotBackdrop(QSizeF(220, 60))
        , attributes(a)
        , text(t)
    {
    }
    // The dirty rectangle is ignored and the whole text is drawn on each call.
    void drawRect(QPainter& painter, const QRectF&) override
    {
        // The box is inset by 6 on the left and right only, so a backdrop 220 wide leaves 208 for
        // the text, while the full height stays available for the vertical centring.
        QXViewTextDrawing::drawTextVeticallyCenteredInWithAttributes(
            painter, *this, text, bounds().adjusted(6, 0, -6, 0), attributes);
    }
};

// Takes a function instead of finished attributes, so that registering a role does not build them;
// they are fetched afresh for each picture. The name is copied into a QString at once, so the
// caller's buffer need only last for the call.
void role(const char* name, const QString& text, std::function<QXTextAttributes()> attributes)
{
    SnapshotItem(
        "interfacekit/text-roles", QString::fromLatin1(name), [text, attributes](const SnapshotContext& c) {
            RoleView view(attributes(), text);
            return snapshotOfView(view, c);
        });
}

const bool rolesRegistered = [] {
    // The reference t is local to this lambda, but capturing it by reference binds the closures to
    // the shared object itself. They stay usable after the lambda returns, for as long as that
    // object lives.
    QXTextAttribute& t = QXTextAttribute::sharedInstance();
    role("weekdayHeader", QStringLiteral("Mon"), [&t] { return t.weekdayHeaderAttributes(); });
    role("weekdayHeaderWeek", QStringLiteral("Wk"), [&t] { return t.weekdayHeaderWeekAttributes(); });
    role("primaryRegularWeek", QStringLiteral("38"), [&t] { return t.primaryRegularWeekAttributes(); });
    role("primaryRegularDay", QStringLiteral("23"), [&t] { return t.primaryRegularDayAttributes(); });
    role("primaryRegularDayOff", QStringLiteral("24"), [&t] { return t.primaryRegularDayOffAttributes(); });
    role("primaryRegularDayOutOfMonth", QStringLiteral("1"),
        [&t] { return t.primaryRegularDayAttributesOutOfMonth(); });
    role("primaryRegularDayOffOutOfMonth", QStringLiteral("2"),
        [&t] { return t.primaryRegularDayOffAttributesOutOfMonth(); });
    role("secondaryRegularDay", QStringLiteral("8"), [&t] { return t.secondaryRegularDayAttributes(); });
    role("eventsTitle", QStringLiteral("Design review with the Lisbon team"),
        [&t] { return t.eventsTitleAttributes(); });
    role("eventsTitleUpNext", QStringLiteral("Stand-up"), [&t] { return t.eventsTitleAttributesUpNext(); });
    role("todayButton", QStringLiteral("Today"), [&t] { return t.complicationTodayButtonAttribute(); });
    role("goToDateTitle", QStringLiteral("Go to Date"), [&t] { return t.complicationGoToDateTitle(); });
    role(
        "goToDateDate", QStringLiteral("Tuesday 14 December"), [&t] { return t.complicationGoToDateDate(); });
    role("monthTitle", QStringLiteral("September"), [&t] { return t.monthTitleAttributes(); });
    role("yearTitle", QStringLiteral("2026"), [&t] { return t.yearTitleAttributes(); });
    role("monthTitleBig", QStringLiteral("September"), [&t] { return t.monthTitleBigAttributes(); });
    role("yearTitleBig", QStringLiteral("2026"), [&t] { return t.yearTitleBigAttributes(); });
    role("ampm", QStringLiteral("PM"), [&t] { return t.complicationDigitalClockAMPM(); });
    role("ampmBig", QStringLiteral("PM"), [&t] { return t.complicationDigitalClockAMPMBig(); });
    role("menuBarClock", QStringLiteral("Tue 10:08"), [&t] { return t.menuBardigitalClockAttributes(); });
    role("link", QStringLiteral("On iPhone and iPad"), [&t] { return t.macOSPreferencesiPhoneiPad(); });
    role("touchbar", QStringLiteral("Tokyo 18:08"),
        [&t] { return t.complicationStandardAttributeTouchbar(); });
    // The sample has 48 characters for a box 208 wide, because a text that fitted would not show
    // how this role treats the overflow.
    role("clip", QStringLiteral("A clipped text that goes on and on past the edge"),
        [&t] { return t.textAttributesClip(); });
    role("sliderPanel", QStringLiteral("Wed, 15 Dec"), [&t] { return t.complicationSliderPanel(); });
    // This role needs arguments while role() accepts only a function without any, so the closure
    // fixes them here. The shield timer below does the same.
    role("wideDigital", QStringLiteral("10:08"),
        [&t] { return t.complicationStandardWideDigitalWithSizeWithWeight(34, 0); });
    role("shieldTimer", QStringLiteral("04:59"), [&t] { return t.complicationShieldTimerWithSize(40); });
    // Four combinations of the two flags times the twelve add calls below make 48 items.
    for (bool h : { false, true }) {
        for (bool l : { false, true }) {
            // With h true and l false the suffix is -horizontal-right, and the first add call then
            // registers standard-horizontal-right.
            const QString suffix = QStringLiteral("-%1-%2").arg(
                QLatin1String(h ? "horizontal" : "vertical"), QLatin1String(l ? "left" : "right"));
            // Capturing everything by reference works here because add is called only within the
            // same pass of the loop. The closure it hands to role() is kept for later, so that one
            // copies f, h and l.
            const auto add
                = [&](const char* name, const QString& text, std::function<QXTextAttributes(bool, bool)> f) {
                      // The bytes need a named variable, since constData() points into them and
                      // must stay valid until role() has copied the name.
                      const QByteArray full = (QString::fromLatin1(name) + suffix).toLatin1();
                      role(full.constData(), text, [f, h, l] { return f(h, l); });
                  };
            add("standard", QStringLiteral("San Francisco"),
                [&t](bool a, bool b) { return t.complicationStandardAttributeIsHorizontalIsLeft(a, b); });
            add("monoStandard", QStringLiteral("10:08:45"),
                [&t](bool a, bool b) { return t.complicationMonoStandardAttributeIsHorizontalIsLeft(a, b); });
            add("smaller", QStringLiteral("Yesterday"), [&t](bool a, bool b) {
                return t.complicationSmallerStandardAttributeIsHorizontalIsLeft(a, b);
            });
            add("smallerMono", QStringLiteral("+9:30"), [&t](bool a, bool b) {
                return t.complicationSmallerMonoStandardAttributeIsHorizontalIsLeft(a, b);
            });
            // The accented letter belongs to the text, which travels as a QString. Only the item
            // name goes through Latin-1.
            add("widget", QStringLiteral("Reykjavík"), [&t](bool a, bool b) {
                return t.complicationStandardAttributeIsHorizontalWidgetIsLeft(a, b);
            });
            add("medium", QStringLiteral("Montréal"),
                [&t](bool a, bool b) { return t.complicationMediumAttributeIsHorizontalIsLeft(a, b); });
            add("monoMedium", QStringLiteral("12:00"),
                [&t](bool a, bool b) { return t.complicationMonoMediumAttributeIsHorizontalIsLeft(a, b); });
            add("small", QStringLiteral("Sunrise 07:42"),
                [&t](bool a, bool b) { return t.complicationSmallAttributeIsHorizontalIsLeft(a, b); });
            add("extraBig", QStringLiteral("10:08"),
                [&t](bool a, bool b) { return t.complicationExtraBigAttributeIsHorizontalIsLeft(a, b); });
            add("extraMonoBig", QStringLiteral("11:11"),
                [&t](bool a, bool b) { return t.complicationExtraMonoBigAttributeIsHorizontalIsLeft(a, b); });
            add("extraBigSmaller", QStringLiteral("10:08"), [&t](bool a, bool b) {
                return t.complicationExtraBigSmallerAttributeIsHorizontalIsLeft(a, b);
            });
            add("extraMonoBigSmaller", QStringLiteral("88:88"), [&t](bool a, bool b) {
                return t.complicationExtraMonoBigSmallerAttributeIsHorizontalIsLeft(a, b);
            });
        }
    }
    return true;
}();

// Builds one of three label kinds. The colour flag is tested first, so title has no effect when
// both are true.
QImage labelState(bool enabled, bool colourLabel, bool title, const SnapshotContext& c)
{
    SnapshotBackdrop view(QSizeF(200, 30));
    // The cast gives the conditional a common type, as the branches otherwise yield pointers to
    // different classes.
    QXLabel* label = colourLabel ? static_cast<QXLabel*>(new QXBCLabel)
        : title                  ? new QXLabelTitle
                                 : new QXLabel;
    // Margins of 8 and 6 centre the label: 8 + 184 + 8 = 200 and 6 + 18 + 6 = 30.
    snapshotPin(view, label, 8, 6, 184, 18);
    label->setFont(QFont(QString(), 13));
    label->setStringValue(QStringLiteral("Working hours"));
    // No nib is loaded here, so the wake-up call has to be made by hand, after the font and text
    // are set.
    label->awakeFromNib();
    // The downcast holds because the same flag chose the class above.
    if (colourLabel)
        static_cast<QXBCLabel*>(label)->initControl();
    // Applied after the set-up calls, so the requested state is the last one written before the
    // picture.
    label->setEnabled(enabled);
    return snapshotOfView(view, c);
}

QImage textLabelPlacement(bool left, bool horizontal, const SnapshotContext& c)
{
    SnapshotBackdrop view(QSizeF(180, 30));
    auto* label = new QXTextLabel;
    // This label is not pinned to a rectangle as the others are. It adds itself to the view and is
    // then placed by its own constraints.
    label->addTextLabelTo(&view);
    label->addBasicConstraints();
    label->setIsComplicationForHorizontalView(horizontal);
    label->setIsComplicationOnLeftSide(left);
    // Both flags go to the label and to its attributes, and must agree. Mind the order: this
    // function takes left first, the attribute call takes horizontal first.
    label->setString(QXAttributedString(QStringLiteral("Auckland"),
        QXTextAttribute::sharedInstance().complicationStandardAttributeIsHorizontalIsLeft(horizontal, left)));
    return snapshotOfView(view, c);
}

QImage textField(bool editing, const SnapshotContext& c)
{
    SnapshotBackdrop view(QSizeF(200, 36));
    auto* field = new QXTextField;
    snapshotPin(view, field, 8, 6, 184, 24);
    field->setStringValue(QStringLiteral("Buenos Aires"));
    // The field is already in the backdrop and holds its text when it takes the focus, so the two
    // field pictures differ only by this call.
    if (editing)
        field->becomeFirstResponder();
    return snapshotOfView(view, c);
}

// Registers the label and field states, and also two items in the separate images group.
const bool labelsRegistered = [] {
    SnapshotItem("interfacekit/labels", QStringLiteral("label-enabled"),
        [](const SnapshotContext& c) { return labelState(true, false, false, c); });
    SnapshotItem("interfacekit/labels", QStringLiteral("label-disabled"),
        [](const SnapshotContext& c) { return labelState(false, false, false, c); });
    SnapshotItem("interfacekit/labels", QStringLiteral("label-title"),
        [](const SnapshotContext& c) { return labelState(true, false, true, c); });
    SnapshotItem("interfacekit/labels", QStringLiteral("bclabel"),
        [](const SnapshotContext& c) { return labelState(true, true, false, c); });
    for (bool horizontal : { false, true }) {
        for (bool left : { false, true }) {
            // The flags spell the name: horizontal false and left true give
            // textlabel-vertical-left.
            SnapshotItem("interfacekit/labels",
                QStringLiteral("textlabel-%1-%2")
                    .arg(QLatin1String(horizontal ? "horizontal" : "vertical"),
                        QLatin1String(left ? "left" : "right")),
                [left, horizontal](
                    const SnapshotContext& c) { return textLabelPlacement(left, horizontal, c); });
        }
    }
    SnapshotItem("interfacekit/labels", QStringLiteral("textfield"),
        [](const SnapshotContext& c) { return textField(false, c); });
    SnapshotItem("interfacekit/labels", QStringLiteral("textfield-editing"),
        [](const SnapshotContext& c) { return textField(true, c); });
    SnapshotItem("interfacekit/labels", QStringLiteral("subpixel-text"), [](const SnapshotContext& c) {
        SnapshotBackdrop view(QSizeF(160, 40));
        auto* text = new QXTextSubPxText;
        // The text view covers the whole backdrop without a margin, unlike the labels above.
        snapshotPin(view, text, 0, 0, 160, 40);
        text->setAttributedStringValue(QXAttributedString(QStringLiteral("Kathmandu +5:45"),
            QXTextAttribute::sharedInstance().complicationStandardAttributeIsHorizontalIsLeft(true, true)));
        return snapshotOfView(view, c);
    });
    // The image is returned just as QXImage makes it, with no backdrop and no snapshotOfView, so
    // nothing from the context is passed to it.
    SnapshotItem("interfacekit/images", QStringLiteral("drag-card"), [](const SnapshotContext&) {
        return QXImage::imageFromString(QStringLiteral("Tue 14 Dec 2026, 18:30"));
    });
    SnapshotItem("interfacekit/images", QStringLiteral("tinted-icon"), [](const SnapshotContext& c) {
        SnapshotBackdrop view(QSizeF(48, 48));
        auto* image = new QXImageView;
        // Centred with a margin of 8: 8 + 32 + 8 = 48.
        snapshotPin(view, image, 8, 8, 32, 32);
        image->setImage(QXImage::imageNamed(QStringLiteral("zonavia")));
        image->setTintColor(QXColor::tintColor());
        return snapshotOfView(view, c);
    });
    return true;
}();

} // namespace
