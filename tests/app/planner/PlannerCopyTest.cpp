/*
 * Checks the text that the planner's copy and e-mail sharing produce for a planned time. Clocks,
 * selection and time format are set in shared models, and the controller's static functions turn
 * them and a time in seconds into text. That text is then followed to the clipboard and into a
 * mailto link, with a stub opener standing in for the mail program. As the models and the opener
 * outlive a case, each step sets or clears what it relies on.
 */
#include "tests/app/planner/PlannerFixture.h"

#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/planner/QXSliderMenuController.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QUrlQuery>

namespace {

class PlannerCopy : public PlannerFixture {
public:
    void SetUp() override
    {
        PlannerFixture::SetUp();
        // Beta stored last: the top row of the lists.
        modelWith({ { "A", zvtest::cityEntry("Alpha", "Europe/Paris") },
                      { "B", zvtest::cityEntry("Beta", "Asia/Tokyo") } },
            { "A", "B" });
    }
    // The explicit QVariant keeps the tokens together as one nested element, since the setter
    // takes a list of token arrays.
    static void useFormat(const QVariantList& format)
    {
        QXPreferencesModel::sharedInstance().clockModel()->setTokenArraysMeetingPlanner({ QVariant(format) });
    }
    // The fixture's fixed 15:30 UTC in seconds: 16:30 in Paris and 00:30 the next day in Tokyo,
    // hence Mon/14 beside Tue/15 in the expected texts.
    static double planned() { return now().timeIntervalSince1970(); }
};

TEST_F(PlannerCopy, TextListsTheChosenClocksAsTheListShowsThemInTheUserFormat)
{
    const QVariantList hour24 { "token.time.cityname", " ", "token.time.hour", ":", "token.time.minute" };
    struct Case {
        const char* what;
        QVariantList format;
        QStringList selected;
        QString text;
    };
    const Case cases[] = {
        { "default format, no selection: the top row, stored last, first", {}, {},
            "Beta: Tue/15/Dec  12:30AM\nAlpha: Mon/14/Dec  4:30PM\n" },
        { "an empty stored format falls back to the default", QVariantList {}, { "B" },
            "Beta: Tue/15/Dec  12:30AM\n" },
        { "hour without AM/PM is two-digit 24-hour", hour24, {}, "Beta 00:30\nAlpha 16:30\n" },
        { "a selection keeps only those clocks", hour24, { "A" }, "Alpha 16:30\n" },
    };
    for (const Case& c : cases) {
        useFormat(c.format);
        ZVWorldClocksModel& model = ZVWorldClocksModel::sharedInstance();
        // The model is shared, so without this the "B" chosen in the second case would still be
        // selected in the third, which expects both clocks.
        model.unSelectAllWorldClocks();
        for (const QString& id : c.selected)
            model.selectWorldClockForBundleIdentifier(id);
        EXPECT_EQ(QXSliderMenuController::stringToCopyPasteForDate(planned()), c.text) << c.what;
    }
    // The time stamp has no clock name and no line feed.
    const QString stamp = QXSliderMenuController::stringGoToTodayToCopyPasteForDate(planned());
    // The last case leaves Alpha selected and a format with the city name, so a clock line leaking
    // into the stamp would show below.
    EXPECT_FALSE(stamp.isEmpty());
    EXPECT_FALSE(stamp.contains('\n'));
    EXPECT_FALSE(stamp.contains("Alpha"));
}

TEST_F(PlannerCopy, WithoutAnyClockTheTextIsEmptyAndSharingIsDisabled)
{
    modelWith({}, {});
    EXPECT_EQ(QXSliderMenuController::stringToCopyPasteForDate(planned()), QString());
    QXSliderMenuController controller(&timer());
    QMenu* menu = controller.dynamicMenuForCopyPaste(nullptr);
    const QList<QAction*> actions = menu->actions();
    // Stops here on a wrong count, since the lines below index the list.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[0]->isEnabled()); // Copy, even of nothing
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_FALSE(actions[2]->isEnabled());
}

TEST_F(PlannerCopy, ClipboardGetsPlainTextOnlyAndTheMailBodyIsEncoded)
{
    QXSliderMenuController::writeToPasteBoard("Alpha & Co: 16:30\n");
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), "Alpha & Co: 16:30\n");
    EXPECT_FALSE(data->hasHtml());
    EXPECT_FALSE(data->hasUrls());

    // Characters that would end the body or add a header stay inside the body.
    const QString text = "Rio & São Paulo?cc=x#y: 10:00\nNext=1 %20\n";
    // The literal %20 must itself be escaped, as %2520, or decoding would return a space instead.
    const QUrl url = QXSliderMenuController::mailtoUrlForText(text);
    EXPECT_EQ(url.scheme(), "mailto");
    const QString encoded = QString::fromLatin1(url.toEncoded());
    EXPECT_FALSE(encoded.contains('#'));
    EXPECT_EQ(encoded.count('&'), 0);
    EXPECT_EQ(encoded.count('?'), 1);
    EXPECT_TRUE(encoded.contains("%0A"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItems().size(), 1);
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), text);

    QUrl opened;
    QXSliderMenuController::setUrlOpener([&opened](const QUrl& u) {
        opened = u;
        return true;
    });
    QXSliderMenuController controller(&timer());
    EXPECT_TRUE(controller.shareByEmail());
    EXPECT_TRUE(QUrlQuery(opened).queryItemValue("body", QUrl::FullyDecoded).contains("Alpha"));
    // The opener is static and holds a reference to the local `opened`, so it is cleared before
    // that variable goes away.
    QXSliderMenuController::setUrlOpener({});
}

} // namespace
