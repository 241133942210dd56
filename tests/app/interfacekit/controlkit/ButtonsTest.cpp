/*
 * Checks the button family from class hierarchy and spoken labels to drawn pixels, input handling
 * and drag data. Tests of appearance place a button in a Host, lay it out, render an image and
 * sample pixels at fixed points, so those points depend on the button's frame. Other tests create
 * a button directly and call its set-up method before reading its state. Window colour comes from
 * the fixture, while key window, mouse button and drag behaviour are replaced through static test
 * hooks. Those hooks and the preference models outlive a test, so they have to be put back.
 */
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/interfacekit/buttons/QXButton.h"
#include "app/interfacekit/buttons/QXButtonMembers.h"
#include "app/interfacekit/buttons/QXTodayTextButton.h"
#include "app/interfacekit/menus/QXToolBar.h"
#include "app/interfacekit/palette/QXColorContrast.h"
#include "app/interfacekit/tokens/QXTokenTextField.h"
#include "tests/app/interfacekit/InterfaceKitFixture.h"
#include "tests/app/interfacekit/controlkit/ControlTestSupport.h"

#include <QDrag>
#include <QDropEvent>
#include <QMouseEvent>
#include <QTest>
#include <functional>

using namespace controlkit;

namespace {

// Only SetUp is replaced; the inherited TearDown still returns to window colour 0, so a test may
// call setSettings freely.
struct ButtonsTest : InterfaceKitFixture {
    void SetUp() override { setSettings(1); } // the white window
};

template <typename T> std::function<QXButton*()> make()
{
    // The row holds a factory, not a button, so each widget is created when the loop reaches it
    // and one row cannot affect another.
    return [] { return new T; };
}

// The family as one table: each member, its base, and what it says to assistive tools.
TEST_F(ButtonsTest, MembersDeriveFromTheirBasesAndSpeakTheirLabels)
{
    struct Row {
        const char* name;
        const char* base;
        std::function<QXButton*()> create;
        std::function<void(QXButton*)> configure;
        QString label;
    };
    // The title is captured by value because the returned function runs later, in the loop, when
    // the argument no longer exists.
    const auto titled = [](const QString& title) { return [title](QXButton* b) { b->setTitle(title); }; };
    const auto none = [](QXButton*) {};
    const QString help = QStringLiteral("Show days off help");
    const QList<Row> rows = {
        { "QXButton", "QXViewLight", make<QXButton>(), titled("Done"), "Done" },
        { "QXBCCheckBox", "QXButton", make<QXBCCheckBox>(), titled("Bold"), "Bold" },
        { "QXButtonCheckBox", "QXBCCheckBox", make<QXButtonCheckBox>(), titled("Bold"), "Bold" },
        { "QXButtonCheckBox", "QXBCCheckBox", make<QXButtonCheckBox>(),
            [help](QXButton* b) {
                b->setTitle("Bold");
                b->setAccessibilityHelp(help);
                // The cast is valid because this row's factory creates exactly this class. With
                // the flag set, the localised help text is expected as the label instead of the
                // title "Bold".
                static_cast<QXButtonCheckBox*>(b)->setIsAccessibilitySpecialLabel(true);
            },
            QXMessagesObject::QXLocalizeString(help) },
        { "QXButtonOnOFF", "QXButton", make<QXButtonOnOFF>(), titled("Break"), "Break" },
        { "QXButtonAccessibilityBackup", "QXButton", make<QXButtonAccessibilityBackup>(),
            [](QXButton* b) {
                b->setTitle("x");
                b->setAccessibilityHelp("Remove clock");
            },
            "Remove clock" },
        { "QXButtonTitle", "QXButton", make<QXButtonTitle>(), titled("Edit"), "Edit" },
        { "QXCancelButton", "QXButton", make<QXCancelButton>(), titled("Cancel"), "Cancel" },
        { "QXButtonWithShape", "QXButton", make<QXButtonWithShape>(), titled("Shape"), "Shape" },
        { "QXArrowButtonView", "QXButtonWithShape", make<QXArrowButtonView>(), none, "" },
        { "QXRightArrowButton", "QXArrowButtonView", make<QXRightArrowButton>(), none, "Next Week/Month" },
        { "QXRightArrowButtonLarge", "QXRightArrowButton", make<QXRightArrowButtonLarge>(), none,
            "Next Week/Month" },
        { "QXLeftArrowButton", "QXArrowButtonView", make<QXLeftArrowButton>(), none, "Previous Week/Month" },
        { "QXLeftArrowButtonLarge", "QXLeftArrowButton", make<QXLeftArrowButtonLarge>(), none,
            "Previous Week/Month" },
        { "QXBackButton", "QXArrowButtonView", make<QXBackButton>(), none, "Back" },
        { "QXBackButton", "QXArrowButtonView", make<QXBackButton>(), titled("Clocks"), "Clocks, Back" },
        { "QXGearPrefButton", "QXButtonWithShape", make<QXGearPrefButton>(), none,
            QXMessagesObject::QXLocalizeString("More options menu") },
        { "QXTodayTextButton", "QXButton", make<QXTodayTextButton>(), none,
            QXDateTimeFormatter::sharedInstance().localizedToday() },
        { "QXOkCancelButton", "QXTodayTextButton", make<QXOkCancelButton>(), titled("Show"), "Show" },
        { "KVColorThemeButton", "QXButton", make<KVColorThemeButton>(), titled("Blue"), "Blue" },
        { "QXToolBarButton", "QXButton", make<QXToolBarButton>(), titled("General"), "General" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // These buttons have no parent to delete them, so the loop owns each one.
        std::unique_ptr<QXButton> button(row.create());
        row.configure(button.get());
        // The meta object reports the nearest class that has its own Q_OBJECT macro. A member
        // without the macro would show its base's name here and fail.
        EXPECT_STREQ(button->metaObject()->className(), row.name);
        EXPECT_STREQ(button->metaObject()->superClass()->className(), row.base);
        EXPECT_EQ(button->accessibilityLabel(), row.label);
        button->updateAccessibility();
        // Some members are not accessibility elements in their starting state, such as a cancel
        // button that is not visible, and those leave the accessible name empty. Their label is
        // still checked above.
        if (button->isAccessibilityElement()) {
            EXPECT_EQ(button->accessibleName(), row.label);
        }
    }
}

// A "Done" push button in the host, with the pointer over it when asked.
static QXButton* placeDoneButton(Host& host, bool hovered)
{
    // The frame is tied to the sampling point (16, 20) in the tests below, which falls 6 points
    // right of and 12 below this button's top left corner. Move one and the other has to follow.
    auto* button = host.place(new QXButton, 10, 8, 100, 24);
    button->setTitle("Done");
    button->initControl();
    host.layoutSubtreeIfNeeded();
    if (hovered) {
        // Hovering is simulated by sending the enter event directly, so the result does not depend
        // on where the real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(button, &enter);
    }
    return button;
}

TEST_F(ButtonsTest, DrawsPressedHoveredDisabledAndOnStatesDistinctly)
{
    enum State { Normal, Hovered, Pressed, Disabled, On };
    QMap<State, QColor> bezel;
    for (State state : { Normal, Hovered, Pressed, Disabled, On }) {
        // A new host for each state keeps the hover or highlight of one round out of the next.
        Host host(QSizeF(120, 40));
        QXButton* button = placeDoneButton(host, state == Hovered);
        EXPECT_EQ(button->isHovered(), state == Hovered);
        button->setHighlighted(state == Pressed);
        button->setEnabled(state != Disabled);
        button->setState(state == On ? QXButton::On : QXButton::Off);
        // A pixel of the bezel away from the title and the rounded corners.
        bezel[state] = host.image().pixelColor(16, 20);
    }
    // The fixture's window is white, so the resting bezel is compared with the overlay as it looks
    // over white. The checks after it fix a strict order of brightness: disabled, normal, hovered,
    // pressed, from light to dark.
    EXPECT_LE(distance(bezel[Normal], overWhite(QXColor::darkerBackgroundOverlay())), 6);
    EXPECT_LT(brightness(bezel[Hovered]), brightness(bezel[Normal]));
    EXPECT_LT(brightness(bezel[Pressed]), brightness(bezel[Hovered]));
    EXPECT_GT(brightness(bezel[Disabled]), brightness(bezel[Normal]));
    EXPECT_LE(distance(bezel[On], QXColor::accentFillColor()), 6);
}

// A title's colour as it shows over what is drawn behind it.
static QColor titleOver(const QColor& title, const QColor& ground)
{
    // Ordinary source-over blending with the ground taken as opaque. A white title at alpha 0.5
    // over a channel value of 0.2 gives 1 * 0.5 + 0.2 * 0.5 = 0.6.
    const double a = title.alphaF();
    return QColor::fromRgbF(title.redF() * a + ground.redF() * (1 - a),
        title.greenF() * a + ground.greenF() * (1 - a), title.blueF() * a + ground.blueF() * (1 - a));
}

// Titles read at 4.5:1 on what their button draws behind them, in every window colour: accent
// buttons (on, hovered and pressed), plain buttons hovered and pressed, and Show of the
// go-to-date panel, also while it is pressed.
TEST_F(ButtonsTest, TitlesReadOnEveryFillInEveryWindowColour)
{
    enum Look { Plain, Accent };
    enum Press { Resting, Hovered, Pressed };
    for (qint64 colour : { 0, 1, 2, 3 }) {
        setSettings(colour);
        const QColor window = QXColor::backgroundColorColoredNoTransparency();
        for (Look look : { Plain, Accent })
            for (Press press : { Resting, Hovered, Pressed }) {
                SCOPED_TRACE(testing::Message() << "colour " << colour << " look " << look << " press " << press);
                Host host(QSizeF(120, 40));
                // The window colour is painted first because a translucent fill takes part of its
                // colour from what lies beneath; the sampled pixel is then the colour a reader
                // sees behind the title.
                host.layer()->setBackgroundColor(window);
                QXButton* button = placeDoneButton(host, press == Hovered);
                button->setHighlighted(press == Pressed);
                button->setState(look == Accent ? QXButton::On : QXButton::Off);
                const QColor fill = host.image().pixelColor(16, 20);
                // Contrast is measured against the rendered pixel, not a palette value, and the
                // title is blended over that same pixel first, so transparency in either one
                // counts.
                EXPECT_GE(QXColorContrast::contrastRatio(titleOver(button->shownTitleColor(), fill), fill), 4.5)
                    << fill.name().toStdString();
            }
        for (bool pressed : { false, true }) {
            SCOPED_TRACE(testing::Message() << "colour " << colour << " Show pressed " << pressed);
            Host host(QSizeF(120, 40));
            host.layer()->setBackgroundColor(window);
            auto* ok = host.place(new QXOkCancelButton, 10, 6, 100, 28);
            ok->setTitle("Show");
            ok->setIsOkButton(true);
            ok->initControl();
            host.layoutSubtreeIfNeeded();
            if (pressed) {
                // A real press event goes through the button's own mouse handling, unlike the
                // setHighlighted call used for the plain button above.
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 14), QPointF(50, 14), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(ok, &press);
            }
            const QImage image = host.image();
            // The button starts at (10, 6), so this point lies 4 points inside its corner in both
            // directions, clear of the corner radius of 3 and of the title.
            const QColor fill = image.pixelColor(14, 10);
            EXPECT_GE(QXColorContrast::contrastRatio(titleOver(ok->titleColor(), fill), fill), 4.5)
                << fill.name().toStdString();
            // The fill still says which button is the default one: a shade of the accent.
            EXPECT_NEAR(fill.hsvHueF(), QXColor::tintColor().hsvHueF(), 0.03);
            if (pressed) {
                // This button shows a press by a darker fill and keeps full opacity, unlike its
                // base, the Today button, which drops to 0.7.
                EXPECT_LT(brightness(fill), brightness(QXColor::accentFillColor()));
                EXPECT_DOUBLE_EQ(ok->alphaValue(), 1.0);
            }
        }
    }
}

TEST_F(ButtonsTest, KeyboardPressesAndTogglesWithSpaceAndReturn)
{
    QXButtonCheckBox box;
    box.initControl();
    int actions = 0;
    // No target object is given; the callback alone counts, and it has to run for both keys.
    box.addTargetWithActionForControlEvents(nullptr, [&](QXButton*) { ++actions; });
    EXPECT_EQ(box.focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_EQ(box.state(), QXButton::On);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.state(), QXButton::Off);
    EXPECT_EQ(actions, 2);
    box.setEnabled(false);
    // A disabled box must ignore the key: the count stays at the 2 reached before.
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_EQ(actions, 2);
}

TEST_F(ButtonsTest, ArrowIconsSitAtTheEdgeTheyFace)
{
    struct Row {
        const char* name;
        std::function<QXArrowButtonView*()> create;
        double height;
        QRectF icon; // in a button 40 wide
    };
    // Icons are centred vertically: (22 - 11) / 2 = 5.5, and (30 - 16) / 2 = 7 for the large one.
    // The left arrow's icon ends at the right edge, 29 + 11 = 40, while the others start at 0.
    const QList<Row> rows = {
        { "left", [] { return new QXLeftArrowButton; }, 22, QRectF(29, 5.5, 11, 11) },
        { "right", [] { return new QXRightArrowButton; }, 22, QRectF(0, 5.5, 11, 11) },
        { "back", [] { return new QXBackButton; }, 22, QRectF(0, 5.5, 11, 11) },
        { "large right", [] { return new QXRightArrowButtonLarge; }, 30, QRectF(0, 7, 16, 16) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Host host(QSizeF(60, 40));
        QXArrowButtonView* button = host.place(row.create(), 0, 0, 40, row.height);
        button->initCustomControl();
        host.layoutSubtreeIfNeeded();
        button->resizeSublayers();
        EXPECT_EQ(button->iconLayer()->frame(), row.icon);
    }
    QXRightArrowButtonLarge large;
    large.initCustomControl();
    EXPECT_DOUBLE_EQ(large.layer()->cornerRadius(), 2.0);
    setSettings(3);
    // This button has no host, so the new window colour is applied by an explicit call before the
    // background is read.
    large.bindWindowColor();
    EXPECT_EQ(large.layer()->backgroundColor(), QXColor::darkerBackgroundOverlay());
}

TEST_F(ButtonsTest, RightToLeftTurnsBackButtonAndChevronButKeepsNextAndPrevious)
{
    // Set before any button is created, since the direction each one faces is read straight after
    // its set-up.
    ScopedDirection rtl(Qt::RightToLeft);
    QXBackButton back;
    back.initCustomControl();
    // Only the back button turns with the layout direction. Next and previous keep their sides, so
    // their expected values here do not follow the mirroring.
    EXPECT_FALSE(back.isFacingLeft());
    QXRightArrowButton next;
    next.initCustomControl();
    EXPECT_FALSE(next.isFacingLeft());
    QXLeftArrowButton previous;
    previous.initCustomControl();
    EXPECT_TRUE(previous.isFacingLeft());
    QXOpenCloseButtonLayer chevron;
    chevron.setCollapsingPercentage(0.5f);
    // Half collapsed is 45 degrees in a left-to-right layout; mirrored it becomes 180 - 45 = 135.
    EXPECT_FLOAT_EQ(chevron.arrowRotation(), 135.0f);
    QXButton withImage;
    withImage.initControl();
    EXPECT_TRUE(withImage.isImageAfterTitle());
}

TEST_F(ButtonsTest, ChevronTurnsWithCollapsing)
{
    QXOpenCloseButtonLayer chevron;
    // The angle falls linearly from 90 when open to 0 when collapsed: 90 * (1 - 0.5) = 45 at the
    // halfway point.
    EXPECT_FLOAT_EQ(chevron.arrowRotation(), 90.0f);
    chevron.setCollapsingPercentage(0.5f);
    EXPECT_FLOAT_EQ(chevron.arrowRotation(), 45.0f);
    chevron.setCollapsingPercentage(1.0f);
    EXPECT_FLOAT_EQ(chevron.arrowRotation(), 0.0f);
}

TEST_F(ButtonsTest, IconLayersKeepTheirPathOnUnknownIdsAndScaleOnBounds)
{
    QXAboutButtonLayer about;
    about.setBounds(QRectF(0, 0, 48, 48));
    about.setIconPath(18);
    // A copy of the path for id 18, kept to show that the unknown id 23 leaves the layer's path as
    // it was instead of clearing it.
    const QPainterPath disc = about.path();
    EXPECT_NEAR(disc.boundingRect().width(), 48, 0.01);
    about.setIconPath(23);
    EXPECT_EQ(about.path(), disc);
    about.setPathColor(Qt::red);
    EXPECT_EQ(about.fillColor(), QColor(Qt::red));

    QXDeleteTrashLayer trash;
    EXPECT_EQ(trash.fillRule(), Qt::OddEvenFill);
    trash.setScale(0.75f);
    EXPECT_EQ(trash.transform(), QTransform()); // only stored
    // The stored scale takes effect when the bounds are set, and the vertical factor is negated,
    // which flips the shape: 0.75 gives (0.75, -0.75).
    trash.setTrashBounds(QRectF(0, 0, 23, 23));
    EXPECT_EQ(trash.transform(), QTransform::fromScale(0.75, -0.75));

    ScopedDirection rtl(Qt::RightToLeft);
    QXGearPrefButtonLayer gear;
    gear.setBounds(QRectF(0, 0, 24, 24));
    gear.updateShapePath();
    // The dots are symmetric: mirrored within 24 points they stay where they were.
    EXPECT_NEAR(gear.path().boundingRect().left(), 3, 0.01);
}

TEST_F(ButtonsTest, LoadingLocalisesTheTitleKeyAndTitleButtonsAddAnEllipsis)
{
    QXButton plain;
    plain.setTitle("Cancel");
    // Until this call the title is a lookup key; loading replaces it with the localised text, so
    // the key has to be set first.
    plain.awakeFromNib();
    EXPECT_EQ(plain.title(), QXMessagesObject::QXLocalizeString("Cancel"));
    QXButtonTitle more;
    more.setTitle("Edit");
    more.awakeFromNib();
    EXPECT_EQ(more.title(), QXMessagesObject::QXLocalizeMoreString("Edit"));
    QXButton untitled;
    untitled.awakeFromNib();
    // The check is for a null string, not merely an empty one: loading must not give a title to a
    // button that had none.
    EXPECT_TRUE(untitled.title().isNull());
}

TEST_F(ButtonsTest, MoreOptionsButtonFadesOutsideTheKeyWindowAndSpeaksOnlyInItsLayout)
{
    QXGearPrefButton gear;
    gear.initCustomControl();
    // Columns are key window, pressed and expected opacity. Pressing lowers it in both window
    // states, from 0.7 to 0.4 and from 0.4 to 0.2.
    const QList<std::tuple<bool, bool, double>> rows
        = { { true, false, 0.7 }, { true, true, 0.4 }, { false, false, 0.4 }, { false, true, 0.2 } };
    for (const auto& [key, pressed, alpha] : rows) {
        gear.setHighlighted(pressed);
        // The key state is passed in by hand, so no real window has to gain or lose focus.
        gear.windowKeyDidChange(key);
        EXPECT_DOUBLE_EQ(gear.alphaValue(), alpha) << key << pressed;
    }
    ZVMainMenuModel* menus = QXPreferencesModel::sharedInstance().menusModel();
    ASSERT_NE(menus, nullptr);
    // Kept for the end of the test, because the model is shared and the fixture does not reset
    // this setting.
    const quint64 mode = menus->appCLMode();
    // The button is an accessibility element while the mode equals its tag: 2 with 2 is, 1 with 2
    // is not.
    gear.setTag(2);
    menus->setAppCLMode(2);
    EXPECT_TRUE(gear.isAccessibilityElement());
    menus->setAppCLMode(1);
    EXPECT_FALSE(gear.isAccessibilityElement());
    menus->setAppCLMode(mode);
}

TEST_F(ButtonsTest, CancelButtonFollowsItsVisibilityFlag)
{
    QXCancelButton cancel;
    cancel.setTitle("Cancel");
    cancel.initControl();
    cancel.qxUINeedRefreshDueToDynamicFont();
    // The tint's hue, light enough to read on the button's bezel.
    QColor bezel = QXColor::darkerBackgroundOverlay();
    // The contrast is worked out for an opaque background, so the overlay's transparency is
    // removed first.
    bezel.setAlphaF(1);
    EXPECT_GE(QXColorContrast::contrastRatio(cancel.titleColor(), bezel), 4.5);
    // This hue is in whole degrees, so 12 is a narrow band. It is about as strict as the 0.03 used
    // on the 0 to 1 scale earlier, which is 10.8 degrees.
    EXPECT_NEAR(cancel.titleColor().hsvHue(), QXColor::tintColor().hsvHue(), 12);
    // Stands in for the real mouse button state. It is static, so the last line of this test has
    // to clear it for later tests.
    QXCancelButton::setMouseButtonDownForTesting(true);
    cancel.setHighlighted(true);
    EXPECT_DOUBLE_EQ(cancel.alphaValue(), 1.0); // not visible: no press feedback
    EXPECT_FALSE(cancel.isAccessibilityElement());
    EXPECT_TRUE(cancel.accessibleName().isEmpty());
    cancel.setIsVisible(true);
    // The highlight is still set from the invisible phase; clearing it makes the next call a real
    // change, now with the button visible.
    cancel.setHighlighted(false);
    cancel.setHighlighted(true);
    EXPECT_DOUBLE_EQ(cancel.alphaValue(), 0.7);
    EXPECT_EQ(cancel.accessibleName(), QStringLiteral("Cancel"));
    QXCancelButton::setMouseButtonDownForTesting(std::nullopt);
}

// Today button.

struct TodayButtonTest : ButtonsTest {
    void TearDown() override
    {
        // The runner is static and captures local variables of a test, so it must be gone before
        // another test can start a drag.
        QXTodayTextButton::setDragRunnerForTesting({});
        // Replacing TearDown hides the base version, so it is called explicitly to return the
        // settings to their zero state.
        ButtonsTest::TearDown();
    }
};

TEST_F(TodayButtonTest, ClickSendsActionButDragDoesNot)
{
    Host host(QSizeF(100, 40));
    auto* today = host.place(new QXTodayTextButton, 10, 10, 60, 22);
    today->initControl();
    host.layoutSubtreeIfNeeded();
    int actions = 0;
    int drags = 0;
    today->addTargetWithActionForControlEvents(&host, [&](QXButton* sender) {
        EXPECT_EQ(sender, today);
        ++actions;
    });
    // Counts drags instead of running them; a real drag would start its own event loop and wait
    // for the pointer.
    QXTodayTextButton::setDragRunnerForTesting([&](QDrag*) { ++drags; });

    QTest::mousePress(today, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_DOUBLE_EQ(today->alphaValue(), 0.7);
    QTest::mouseRelease(today, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_DOUBLE_EQ(today->alphaValue(), 1.0);
    EXPECT_EQ(actions, 1);

    QTest::mousePress(today, Qt::LeftButton, {}, QPoint(5, 5));
    // Three moves, 5, 15 and 25 points from the press, must still start a single drag.
    for (int x : { 10, 20, 30 }) {
        // A move event names no button as its cause; the held left button appears in the set of
        // pressed buttons instead.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 5), today->mapToGlobal(QPointF(x, 5)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(today, &move);
    }
    QTest::mouseRelease(today, Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_EQ(drags, 1);
    // The release after a drag is not a click, so the count stays at 1. Space then raises it to 2,
    // which shows that a finished drag does not block the keyboard.
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(today->didDraggedStart());
    QTest::keyClick(today, Qt::Key_Space);
    EXPECT_EQ(actions, 2);
}

TEST_F(TodayButtonTest, DragOffersTimeStampTextOutsideOnlyAndOnRequest)
{
    RBPrefTimeFormatModel* model = QXPreferencesModel::sharedInstance().clockModel();
    ASSERT_NE(model, nullptr);
    const QVariantList saved = model->tokenArraysTimestamp();
    // One format made of a date token and a literal tail; the tail is what later tells this stored
    // format apart from the default one.
    model->setTokenArraysTimestamp({ QVariant(QVariantList { "token.date.year", " is the year" }) });

    QXTodayTextButton today;
    today.initControl();
    std::unique_ptr<QDrag> drag(today.makeDrag());
    // The mime data belongs to the drag, so this pointer is valid only while the drag object
    // lives, which here is to the end of the test.
    auto* data = qobject_cast<QXTodayDragMimeData*>(drag->mimeData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList { "text/plain" });
    EXPECT_EQ(data->requestCount(), 0); // nothing is computed before a receiver asks
    const QString text = QString::fromUtf8(data->data("text/plain"));
    // Reading the data once raises the count to 1, so the text is produced by the request itself
    // and not in advance.
    EXPECT_EQ(data->requestCount(), 1);
    EXPECT_TRUE(text.endsWith(" is the year")) << text.toStdString();
    EXPECT_EQ(text, QXTimeStampText::stringGoToTodayToCopyPaste());
    EXPECT_TRUE(today.pasteboardProvideDataForType("text/html").isEmpty());

    using Context = QXTodayTextButton::DraggingContext;
    EXPECT_EQ(
        QXTodayTextButton::draggingSessionSourceOperationMaskForDraggingContext(Context::WithinApplication),
        Qt::DropActions(Qt::IgnoreAction));
    EXPECT_EQ(
        QXTodayTextButton::draggingSessionSourceOperationMaskForDraggingContext(Context::OutsideApplication),
        Qt::CopyAction | Qt::MoveAction);

    // A receiver of this program that takes plain text refuses it all the same.
    Host host(QSizeF(200, 40));
    auto* field = host.place(new QXTokenTextField, 0, 0, 200, 24);
    field->awakeFromNib();
    host.layoutSubtreeIfNeeded();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field->dropView(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    // The drop is sent although the enter was refused, so that the drop handler has to refuse the
    // data by itself.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field->dropView(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_TRUE(field->objects().isEmpty());

    // An empty stored format falls back to the default time stamp.
    model->setTokenArraysTimestamp({ QVariant(QVariantList {}) });
    EXPECT_FALSE(QXTimeStampText::stringGoToTodayToCopyPaste().contains(" is the year"));
    // The format model is shared and outside the fixture's care, so the saved arrays are put back
    // here.
    model->setTokenArraysTimestamp(saved);
}

TEST_F(TodayButtonTest, OkButtonKeepsTitleAndTintAfterWindowColourChange)
{
    QXOkCancelButton ok;
    ok.setTitle("Show");
    ok.setIsOkButton(true);
    ok.initControl();
    // The colour changes after set-up, so the checks below show that the refresh does not put back
    // the Today title or the plain background inherited from the base class.
    setSettings(3);
    EXPECT_EQ(ok.title(), QStringLiteral("Show"));
    EXPECT_EQ(ok.layer()->backgroundColor(), QXColor::accentFillColor());
    EXPECT_EQ(ok.titleColor(), QXColor::accentTextColor());
    EXPECT_DOUBLE_EQ(ok.layer()->cornerRadius(), 3.0);
    // The qualified call skips the overrides and gives the plain button's size, to which this
    // class adds 28 in width and 8 in height.
    const QSizeF platform = ok.QXButton::intrinsicContentSize();
    EXPECT_EQ(ok.intrinsicContentSize(), QSizeF(platform.width() + 28, platform.height() + 8));
    QXTodayTextButton today;
    today.initControl();
    EXPECT_EQ(today.title(), QXDateTimeFormatter::sharedInstance().localizedToday());
}

TEST_F(TodayButtonTest, SwatchDrawsItsColourAndARingOnlyWhileKey)
{
    for (bool key : { true, false }) {
        SCOPED_TRACE(key);
        // Set before the swatch exists so that its first drawing already sees the wanted state;
        // cleared after the loop because it is static.
        KVColorThemeButton::setKeyWindowForTesting(key);
        Host host(QSizeF(40, 40));
        auto* swatch = host.place(new KVColorThemeButton, 0, 0, 40, 40);
        // The tag selects the colour shown: the centre pixel is compared with window colour 2.
        swatch->setTag(2);
        swatch->awakeFromNib();
        swatch->setState(QXButton::On);
        const QImage image = host.image();
        EXPECT_LE(distance(image.pixelColor(20, 20), QXColor::backgroundColorWithoutTransparency(2)), 3);
        // The middle of the top edge, 2 points in, is where the ring passes. The limits of 30 and
        // 100 leave a wide gap, so blended edge pixels cannot satisfy both cases.
        const QColor ring = image.pixelColor(20, 2);
        if (key)
            EXPECT_LE(distance(ring, QXColor::tintColor()), 30);
        else
            EXPECT_GT(distance(ring, QXColor::tintColor()), 100);
        swatch->setEnabled(false);
        EXPECT_DOUBLE_EQ(swatch->alphaValue(), 0.7);
    }
    KVColorThemeButton::setKeyWindowForTesting(std::nullopt);
}

} // namespace
