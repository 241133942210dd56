/*
 * Drives a token text field through its public calls, drop view, mouse and keyboard, and reads the
 * result back as a list of token identifiers and literal strings. The drop helper walks a drag
 * through enter, update, perform and conclude; the text changes in that last step. Caret positions
 * count a token as one and a literal by its characters. A recorder acts as saving delegate, so
 * tests can tell edits that report from changes that do not. Later tests link the field to palette
 * tokens, the settings model and scrolling.
 */
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/tokens/ZVTokenIdentifiersObject.h"
#include "app/interfacekit/tokens/QXTokenFormatsSaver.h"
#include "app/interfacekit/tokens/QXTokenTextField.h"
#include "platform/core/NotificationCenter.h"
#include "tests/app/interfacekit/InterfaceKitFixture.h"
#include "tests/app/interfacekit/controlkit/ControlTestSupport.h"

#include <QDrag>
#include <QTest>

using namespace controlkit;

namespace {

const QString hour = QString::fromLatin1(ZVTokenIdentifiersObject::tokenHour);
const QString minute = QString::fromLatin1(ZVTokenIdentifiersObject::tokenMinute);
const QString year = QString::fromLatin1(ZVTokenIdentifiersObject::tokenYear);
// The display name as the field shows it, with one blank on each side. Those blanks are part of
// what is matched: dropped text without them names no token.
QString padded(const QString& identifier)
{
    return QStringLiteral(" %1 ").arg(ZVTokenIdentifiersObject::displaynameForIdentifier(identifier));
}

// Records what the field reports.
struct Recorder : QXTokenTextFieldSavingDelegate {
    QList<QVariantList> saved;
    void saveChangesFor(QXTokenTextField* field) override { saved << field->tokenstosave(); }
};

struct TokenFieldsTest : InterfaceKitFixture {
    Host host { QSizeF(400, 40) };
    QXTokenTextField* field = nullptr;
    Recorder recorder;
    void SetUp() override
    {
        setSettings(1);
        field = host.place(new QXTokenTextField, 0, 0, 380, 24);
        field->setViewIdentifier(QString::fromLatin1(QXTokenFormatsSaver::timestampIdentifier));
        field->awakeFromNib();
        field->setSavingDelegate(&recorder);
        host.layoutSubtreeIfNeeded();
    }
    // Drops a palette token (or plain text from elsewhere) with the pointer over editor position g.
    void drop(const QMimeData& data, int g)
    {
        QXTokenTextFieldDropView* view = field->dropView();
        // Aims at the middle of the element starting at g, which the field resolves to caret
        // position g: over the d of abcdef, between positions 3 and 4, a token goes in at 3. At
        // the end, std::min keeps g + 1 within the text, both terms are equal, and one extra pixel
        // puts the pointer past the last edge.
        const QPointF point(
            (field->xForEditorPosition(g) + field->xForEditorPosition(std::min(g + 1, field->editorLength())))
                    / 2
                + (g == field->editorLength() ? 1 : 0),
            10);
        // ASSERT leaves this helper but not the calling test, which runs on after a refusal with
        // the field unchanged.
        ASSERT_NE(view->draggingEntered(&data, point), Qt::IgnoreAction);
        view->draggingUpdated(&data, point);
        ASSERT_TRUE(view->performDragOperation(&data));
        view->concludeDragOperation(&data);
    }
};

TEST_F(TokenFieldsTest, StoredArrayShowsTokensBetweenLiteralsAndComesBack)
{
    const QVariantList stored { hour, ":", minute };
    field->setTokens(stored);
    const QList<QXTokenFieldObject> objects = field->objects();
    ASSERT_EQ(objects.size(), 3);
    EXPECT_EQ(field->displayStringForRepresentedObject(objects[0]), padded(hour));
    EXPECT_EQ(std::get<QString>(objects[1]), QStringLiteral(":"));
    EXPECT_EQ(field->stringValue(), padded(hour) + ":" + padded(minute));
    EXPECT_EQ(field->editorLength(), 3);
    EXPECT_EQ(field->tokenstosave(), stored);
    EXPECT_TRUE(recorder.saved.isEmpty()); // building from the stored form reports nothing
}

TEST_F(TokenFieldsTest, UnknownIdentifierIsKeptAsText)
{
    // A string that names no token stays a literal in its own place, so a stored format comes back
    // unchanged.
    const QVariantList stored { "token.time.weekday-of-mars", hour, "" };
    field->setTokens(stored);
    EXPECT_EQ(field->objects().size(), 3);
    EXPECT_EQ(field->tokenstosave(), stored);
}

TEST_F(TokenFieldsTest, PaletteDropSplitsLiteralAtPointerAndCaretFollowsToken)
{
    field->setTokens({ "abcdef" });
    QXTokenMimeData data(hour);
    drop(data, 3);
    EXPECT_EQ(field->tokenstosave(), (QVariantList { "abc", hour, "def" }));
    // The caret stands after the new token: three letters plus one for the token make 4, with
    // nothing selected.
    EXPECT_EQ(field->editorSelection(), (std::pair<int, int>(4, 0)));
    ASSERT_EQ(recorder.saved.size(), 1);
    EXPECT_EQ(recorder.saved.last(), (QVariantList { "abc", hour, "def" }));

    // The same token again adds nothing and reports nothing.
    drop(data, 0);
    // A palette token already in the field is neither added again nor moved to the pointer.
    EXPECT_EQ(field->tokenstosave(), (QVariantList { "abc", hour, "def" }));
    EXPECT_EQ(recorder.saved.size(), 1);

    // A second token dropped at the very end.
    QXTokenMimeData minuteData(minute);
    drop(minuteData, field->editorLength());
    EXPECT_EQ(field->tokenstosave(), (QVariantList { "abc", hour, "def", minute }));
    EXPECT_EQ(field->editorSelection().first, 8);
}

TEST_F(TokenFieldsTest, DropReplacesSelectedText)
{
    field->setTokens({ "on day X here" });
    // Start and length: seven characters come before the X, so this selects the X alone.
    field->setEditorSelection({ 7, 1 });
    QXTokenMimeData data(year);
    // The drop lands where the selection is: entering would move the caret, so conclude directly.
    field->dropView()->concludeDragOperation(&data);
    EXPECT_EQ(field->tokenstosave(), (QVariantList { "on day ", year, " here" }));
    EXPECT_EQ(field->editorSelection().first, 8);
}

TEST_F(TokenFieldsTest, PlainTextFromElsewhereMovesOnlyExactTokenNames)
{
    field->setTokens({ hour, "-", minute });
    QMimeData other;
    other.setText("unrelated text");
    // Unrelated text passes the enter and perform steps too; the field stays as it was because
    // concluding finds no matching name.
    drop(other, 0);
    EXPECT_EQ(field->tokenstosave(), (QVariantList { hour, "-", minute }));
    EXPECT_TRUE(recorder.saved.isEmpty());

    // A token's bare sample from elsewhere matches no token name (names carry their blanks).
    QMimeData sample;
    sample.setText(ZVTokenIdentifiersObject::displaynameForIdentifier(minute));
    drop(sample, 0);
    EXPECT_EQ(field->tokenstosave(), (QVariantList { hour, "-", minute }));

    // The field's own token dragged by its name (blanks included) moves to the caret instead of
    // being lost: to the end, and back to the start.
    QMimeData moved;
    moved.setText(padded(hour));
    // Position 3 is counted with hour still in front. With hour taken out that place is 2, and
    // inserting there leaves the caret at 3.
    drop(moved, 3);
    EXPECT_EQ(field->tokenstosave(), (QVariantList { "-", minute, hour }));
    EXPECT_EQ(field->editorSelection().first, 3);
    drop(moved, 0);
    EXPECT_EQ(field->tokenstosave(), (QVariantList { hour, "-", minute }));
    EXPECT_EQ(field->editorSelection().first, 1);
}

TEST_F(TokenFieldsTest, OwnTokenDraggedOutAndBackMovesIt)
{
    field->setTokens({ hour, "-", minute });
    QMimeData* carried = nullptr;
    std::unique_ptr<QMimeData> keep;
    // Stands in for the real drag loop, which would wait for mouse input. The text is copied
    // because a QDrag owns its mime data, which may be gone before the drop; carried is later just
    // compared with null.
    QXTokenTextField::setDragRunnerForTesting([&](QDrag* drag) {
        carried = drag->mimeData();
        keep.reset(new QMimeData);
        keep->setText(carried->text());
    });
    const int x = qRound((field->xForEditorPosition(0) + field->xForEditorPosition(1)) / 2);
    QTest::mousePress(field, Qt::LeftButton, {}, QPoint(x, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(x + 20, 10), field->mapToGlobal(QPointF(x + 20, 10)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &move);
    QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(x + 20, 10));
    // The runner is static and refers to locals of this test, so it is removed before they go out
    // of scope.
    QXTokenTextField::setDragRunnerForTesting({});
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(keep->text(), padded(hour));
    drop(*keep, 3);
    EXPECT_EQ(field->tokenstosave(), (QVariantList { "-", minute, hour }));
}

TEST_F(TokenFieldsTest, DisabledFieldRefusesDropsAndKeepsCaret)
{
    field->setTokens({ "abcdef" });
    field->setEditorSelection({ 2, 0 });
    field->setEnabled(false);
    QXTokenMimeData data(hour);
    EXPECT_EQ(field->dropView()->draggingEntered(&data, QPointF(60, 10)), Qt::IgnoreAction);
    EXPECT_FALSE(field->dropView()->performDragOperation(&data));
    // Called in spite of both refusals, to show that concluding by itself leaves a disabled
    // field's text and caret alone.
    field->dropView()->concludeDragOperation(&data);
    EXPECT_EQ(field->editorSelection(), (std::pair<int, int>(2, 0)));
    EXPECT_EQ(field->tokenstosave(), QVariantList { "abcdef" });
}

TEST_F(TokenFieldsTest, ReReadingRecognisesTokensSharingABlank)
{
    // With H, M and Y for the names this reads " H M x Y ". If matching hour used up the blank
    // before M, minute would lack its leading blank and stay literal.
    const QString text = padded(hour).chopped(1) + padded(minute) + "x" + padded(year);
    field->updateFieldTokensForString(text);
    // Both tokens own the blank between them; no literal stands between them.
    EXPECT_EQ(field->tokenstosave(), (QVariantList { hour, minute, "x", year }));
}

TEST_F(TokenFieldsTest, TypedTextStaysLiteralAndKeyboardEditsTokensAsOne)
{
    field->setTokens({ hour });
    field->setFocus();
    field->setEditorSelection({ 1, 0 });
    QTest::keyClicks(field, "h ");
    EXPECT_EQ(field->tokenstosave(), (QVariantList { hour, "h " }));
    EXPECT_EQ(recorder.saved.size(), 2);
    QTest::keyClick(field, Qt::Key_Home);
    // One step right crosses the whole token, from 0 to 1, and Backspace then removes it in one
    // piece.
    QTest::keyClick(field, Qt::Key_Right);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->tokenstosave(), QVariantList { "h " });
    // Typing the sample of a token does not make it a token until the text is re-read.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, padded(minute));
    EXPECT_EQ(field->tokenstosave(), QVariantList { "h " + padded(minute) });
}

TEST_F(TokenFieldsTest, AccessibilityPressAddsOnlyToTheFieldBeingEdited)
{
    Host palette(QSizeF(100, 30));
    auto* token = palette.place(new QXTokenField(minute), 0, 0, 80, 24);
    token->initControl();
    EXPECT_EQ(token->stringValue(), ZVTokenIdentifiersObject::displaynameForIdentifier(minute));
    EXPECT_FALSE(token->accessibleName().isEmpty());
    // The press reports success even when no field is being edited and no token is added.
    EXPECT_TRUE(token->accessibilityPerformPress());
    EXPECT_TRUE(field->objects().isEmpty());

    field->makeFirstResponder();
    // The key event goes straight to the token widget without moving the focus, so the field is
    // still the one being edited.
    QTest::keyClick(token, Qt::Key_Space); // the keyboard's press
    EXPECT_EQ(field->tokenstosave(), QVariantList { minute });
}

TEST_F(TokenFieldsTest, PaletteDragCarriesMarkerTypeAndIdentifier)
{
    QXTokenField token(hour);
    token.initControl();
    std::unique_ptr<QDrag> drag(token.makeDrag(QPointF(5, 5)));
    const QMimeData* data = drag->mimeData();
    // The marker type has no content, so its presence is the whole signal; the identifier travels
    // as plain text.
    EXPECT_TRUE(data->formats().contains(QString::fromLatin1(QXTokenMimeData::tokenMimeType)));
    EXPECT_TRUE(data->data(QString::fromLatin1(QXTokenMimeData::tokenMimeType)).isEmpty());
    EXPECT_EQ(data->text(), hour);

    QXTokenDragObject object(padded(hour), hour);
    // The archive keeps the name alone, so a decoded object cannot tell which identifier it had.
    const QXTokenDragObject decoded = QXTokenDragObject::unarchive(object.archive());
    EXPECT_EQ(decoded.name(), padded(hour));
    EXPECT_TRUE(decoded.identifier().isEmpty());
}

TEST_F(TokenFieldsTest, SaverStoresOneElementArrayAndRebuildsFromSettings)
{
    RBPrefTimeFormatModel* model = QXPreferencesModel::sharedInstance().clockModel();
    ASSERT_NE(model, nullptr);
    // The model is shared, so both settings are kept here and put back at the end.
    const QVariantList savedTimestamp = model->tokenArraysTimestamp();
    const QVariantList savedPlanner = model->tokenArraysMeetingPlanner();
    auto* planner = host.place(new QXTokenTextField, 0, 0, 10, 10);
    planner->setViewIdentifier(QString::fromLatin1(QXTokenFormatsSaver::meetingPlannerIdentifier));
    // The setting is a list holding one token list. The explicit QVariant keeps that nesting,
    // making the token list a single element of the outer one.
    model->setTokenArraysTimestamp({ QVariant(QVariantList { hour, "h" }) });
    {
        // The inner scope ends the saver before the settings are restored, and lets the test see
        // that the field is left without a delegate.
        QXTokenFormatsSaver saver(model);
        saver.attach(field, planner);
        EXPECT_EQ(field->tokenstosave(), (QVariantList { hour, "h" }));

        QXTokenMimeData data(minute);
        drop(data, field->editorLength());
        EXPECT_EQ(
            model->tokenArraysTimestamp(), QVariantList { QVariant(QVariantList { hour, "h", minute }) });
        EXPECT_EQ(model->tokenArraysMeetingPlanner(), savedPlanner);

        model->setTokenArraysMeetingPlanner({ QVariant(QVariantList { "at ", year }) });
        // Changes also flow from the model to the field, without another attach.
        EXPECT_EQ(planner->tokenstosave(), (QVariantList { "at ", year }));
    }
    EXPECT_EQ(field->savingDelegate(), nullptr);
    model->setTokenArraysTimestamp(savedTimestamp);
    model->setTokenArraysMeetingPlanner(savedPlanner);
}

} // namespace

// A format longer than its field scrolls to keep the caret in view, as every text field does: End
// shows the end, Home the start, and a click lands where the text was drawn.
TEST_F(TokenFieldsTest, ALongFormatScrollsToKeepTheCaretInView)
{
    QXTokenTextField* narrow = host.place(new QXTokenTextField, 0, 0, 120, 24);
    narrow->awakeFromNib();
    host.layoutSubtreeIfNeeded();
    // 53 characters and two tokens give a length of 55, too wide for 120 pixels, so the end shows
    // only after scrolling.
    narrow->setTokens({ QStringLiteral("The meeting starts at this hour in the city of Paris "), hour, minute });
    narrow->setFocus();
    const int length = narrow->editorLength();
    // Positions include the scroll offset, so a place out of view lies below 0 or past the width.
    // Painting with grab() first means the answer matches the drawn state.
    const auto caretShows = [&](int position) {
        narrow->grab(); // drawn as the user sees it
        const double x = narrow->xForEditorPosition(position);
        return x >= 0 && x <= narrow->width();
    };
    QTest::keyClick(narrow, Qt::Key_End);
    EXPECT_TRUE(caretShows(length)) << narrow->xForEditorPosition(length);
    // The end of the text sits at the field's end, not past it.
    EXPECT_GT(narrow->xForEditorPosition(length), narrow->width() / 2.0);
    // Six pixels inside the right edge. If the hit test left out the scroll, this spot would map
    // to a character near the front, far below length - 2 = 53.
    QTest::mouseClick(narrow, Qt::LeftButton, {}, QPoint(narrow->width() - 6, 12));
    EXPECT_GE(narrow->editorSelection().first, length - 2) << "the click lands on the text drawn there";
    QTest::keyClick(narrow, Qt::Key_Home);
    EXPECT_TRUE(caretShows(0));
    EXPECT_DOUBLE_EQ(narrow->xForEditorPosition(0), 4.0) << "the start shows at its inset again";
}
