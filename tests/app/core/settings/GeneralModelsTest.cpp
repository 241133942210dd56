/*
 * Tests the accessibility, widget and general settings models, along with the login item entry
 * that the general model controls. A test fills the group store, loads a model from it, and then
 * compares three things: the model's properties, the stored keys and the notices posted on the
 * way. Where the recorder is created decides what it sees: before loading it catches the notices
 * of the load, afterwards just those of the setters. Changes made behind a model's back reach it
 * through the external update notice. The tests share the autostart folder and the alert
 * presenter, so the fixture puts both back after each test.
 */
#include "app/core/groupnotices/QXGroupNotificationCenter.h"
#include "app/core/seams/QXOpenAtLoginMac.h"
#include "app/core/settings/RBPrefAccessibilityModel.h"
#include "app/core/settings/RBPrefGeneralModel.h"
#include "app/core/settings/RBPrefWidgetModel.h"
#include "app/core/support/ZVNotices.h"
#include "tests/app/core/settings/SettingsFixture.h"

#include "platform/core/LoginItem.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "tests/support/TestSupport.h"
#include <vector>

namespace {

// Records every notice of the default centre.
class NoticeRecorder {
public:
    NoticeRecorder()
    {
        // The empty name subscribes to every notice. The callback holds this, so the recorder must
        // stay where it was built; its QObject member already rules out copying.
        platform::NotificationCenter::defaultCenter().addObserver(
            &m_receiver, QString(), [this](const platform::Notification& n) { notices.push_back(n); });
    }
    QStringList names() const
    {
        QStringList list;
        for (const auto& n : notices)
            list << n.name;
        return list;
    }
    std::vector<platform::Notification> notices;

private:
    QObject m_receiver;
};

class GeneralModelsTest : public SettingsFixture {
protected:
    void TearDown() override
    {
        // The presenter set by a test captures that test's local variables, so it must not survive
        // the test.
        QXOpenAtLoginMac::setAlertPresenter({});
        const QString autostart = platform::LoginItem::autostartFolder();
        // The failed registration test leaves a plain file where the folder belongs. If it stayed,
        // later tests could not write their entry; otherwise just the helper's entry is removed.
        if (QFileInfo(autostart).isFile())
            QFile::remove(autostart);
        else
            QFile::remove(
                platform::LoginItem::entryPath(QString::fromLatin1(QXOpenAtLoginMac::helperIdentifier)));
        SettingsFixture::TearDown();
    }
    template <class T> std::unique_ptr<T> load(const QVariantMap& settings = {})
    {
        // Fill the store first: the model reads its values while it is being created.
        storeWith(settings);
        return std::unique_ptr<T>(RBPrefModelGeneric::create<T>());
    }
    static void reloadExternally()
    {
        platform::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(ZVNotices::preferencesClockDidUpdateExternally));
        // The condition is never true, so this runs for the full limit of 50 and gives the reload
        // time to arrive. The result is ignored on purpose.
        zvtest::waitUntil([] { return false; }, 50);
    }
    static QString widgetNoticeKey()
    {
        // Reads the file behind the group notice. Its randomKey changes with each announcement, so
        // two equal readings mean that nothing was announced between them. A missing or unreadable
        // file gives an empty string.
        const QString path = QXGroupNotificationCenter::defaultCenter().urlForNotificationName(
            QString::fromLatin1(ZVNotices::widgetSettingsDidChange));
        return platform::PropertyList::readFile(path)
            .value_or(QVariant())
            .toMap()
            .value(QStringLiteral("randomKey"))
            .toString();
    }
};

// Accessibility

TEST_F(GeneralModelsTest, AccessibilityFirstLoadPostsOnlyTheSystemSizeNotice)
{
    // Created before the load, so that the check on the names covers whatever loading posts.
    NoticeRecorder recorder;
    auto model = load<RBPrefAccessibilityModel>(
        { { "zvGeneralInterfaceFontBold", integer(1) }, { "zvColorBlindMode", integer(2) },
            { "zvMenuBarFontDynamicType", QStringLiteral("NSCTContentSizeCategoryXL") } });
    EXPECT_EQ(model->generalInterfaceFontBold(), 1);
    EXPECT_EQ(model->colorBlindMode(), 2);
    EXPECT_EQ(model->menuBarFontDynamicType(), QStringLiteral("NSCTContentSizeCategoryXL"));
    // This key was not stored, so the model falls back to the default size, L.
    EXPECT_EQ(model->generalInterfaceFontDynamicType(), QStringLiteral("NSCTContentSizeCategoryL"));
    EXPECT_EQ(recorder.names(), QStringList { QStringLiteral("QXAccessibilitySystemSizeFontUsedDidChange") });

    // A reload after a merge tells the views.
    group()->setValue(QStringLiteral("zvColorBlindMode"), integer(3));
    group()->synchronize();
    // Forget the notices of the first load. The checks below use contains() because the recorder
    // also catches the reload notice itself.
    recorder.notices.clear();
    reloadExternally();
    EXPECT_EQ(model->colorBlindMode(), 3);
    EXPECT_TRUE(recorder.names().contains(QStringLiteral("QXUINeedRefreshDueToColor")));
    EXPECT_TRUE(
        recorder.names().contains(QStringLiteral("NSAccessibilityBoldTextStatusDidChangeNotification")));
}

TEST_F(GeneralModelsTest, TurningSystemSizeOnResetsTheInterfaceSize)
{
    auto model = load<RBPrefAccessibilityModel>(
        { { "zvGeneralInterfaceFontDynamicType", QStringLiteral("NSCTContentSizeCategoryXXL") } });
    // Created after the load, whose own system size notice would otherwise come first in the list.
    NoticeRecorder recorder;
    model->setGeneralUseSystemSize(1);

    EXPECT_EQ(model->generalInterfaceFontDynamicType(), QStringLiteral("NSCTContentSizeCategoryL"));
    EXPECT_EQ(group()->value(QStringLiteral("zvGeneralInterfaceFontDynamicType")).toString(),
        QStringLiteral("NSCTContentSizeCategoryL"));
    EXPECT_EQ(group()->value(QStringLiteral("zvGeneralUseSystemSize")).toLongLong(), 1);
    // The whole list is compared, so the order counts too: the new size is announced before the
    // change of the font in use.
    EXPECT_EQ(recorder.names(),
        (QStringList { QStringLiteral("NSContentSizeCategoryDidChangeNotificationInternal"),
            QStringLiteral("QXAccessibilitySystemSizeFontUsedDidChange") }));
    EXPECT_EQ(
        recorder.notices[0].userInfo.value(QStringLiteral("NSContentSizeCategoryNewValueKey")).toString(),
        QStringLiteral("NSCTContentSizeCategoryL"));

    // Move away from L first; otherwise the null below would leave the value as it was and prove
    // nothing.
    model->setGeneralInterfaceFontDynamicType(QStringLiteral("NSCTContentSizeCategoryS"));
    model->setGeneralInterfaceFontDynamicType(QString()); // null is the default size
    EXPECT_EQ(group()->value(QStringLiteral("zvGeneralInterfaceFontDynamicType")).toString(),
        QStringLiteral("NSCTContentSizeCategoryL"));
}

TEST_F(GeneralModelsTest, AccessibilitySettersPostTheirNotices)
{
    auto model = load<RBPrefAccessibilityModel>();
    // Each case names a setter, the key it must write and the one notice it must post. The key
    // strings have to match the store letter for letter, including zvGneralInterfaceFontFamily.
    const struct {
        std::function<void(RBPrefAccessibilityModel&)> set;
        const char* key;
        QString notice; // empty: none
    } cases[] = {
        { [](auto& m) { m.setGeneralInterfaceFontBold(1); }, "zvGeneralInterfaceFontBold",
            QStringLiteral("NSAccessibilityBoldTextStatusDidChangeNotification") },
        { [](auto& m) { m.setGeneralInterfaceFontFamily(2); }, "zvGneralInterfaceFontFamily",
            QStringLiteral("QXDisplayedFontDidChangeNotification") },
        { [](auto& m) { m.setMenuBarFontDynamicType(QStringLiteral("NSCTContentSizeCategoryS")); },
            "zvMenuBarFontDynamicType", QStringLiteral("QXMenubarContentSizeCategoryDidChangeNotification") },
        { [](auto& m) { m.setMenuBarFontBold(1); }, "zvMenubarFontBold",
            QStringLiteral("NSMenuBarAccessibilityBoldTextStatusDidChangeNotification") },
        { [](auto& m) { m.setColorBlindMode(1); }, "zvColorBlindMode",
            QStringLiteral("QXUINeedRefreshDueToColor") },
        { [](auto& m) { m.setMenuBarFontFamily(3); }, "zvMenuBarFontFamily", QString() },
        { [](auto& m) { m.setDifferentiateWithoutColor(1); }, "zvDifferentiateWithoutColor", QString() },
        { [](auto& m) { m.setHapticFeedback(1); }, "zvHapticFeedback", QString() },
    };
    for (const auto& c : cases) {
        // A new recorder for each case keeps the notices of earlier setters out of the comparison,
        // although all cases share one model. An empty expected notice means that the setter must
        // post nothing at all.
        NoticeRecorder recorder;
        c.set(*model);
        EXPECT_TRUE(group()->contains(QString::fromLatin1(c.key))) << c.key;
        EXPECT_EQ(recorder.names(), c.notice.isEmpty() ? QStringList() : QStringList { c.notice }) << c.key;
    }
}

// Widget

TEST_F(GeneralModelsTest, WidgetCalendarViewLoadsAsOneOfWeekOrMonth)
{
    // With nothing stored the week view is chosen. In each case exactly one of the two views is 1.
    const struct {
        QVariantMap stored;
        qint64 week;
        qint64 month;
    } cases[] = {
        { {}, 1, 0 },
        { { { "zvWidgetCalendarWeekView", integer(0) }, { "zvWidgetCalendarMonthView", integer(1) } }, 0, 1 },
        { { { "zvWidgetCalendarWeekView", integer(1) }, { "zvWidgetCalendarMonthView", integer(0) } }, 1, 0 },
    };
    for (const auto& c : cases) {
        // Clears what the previous case stored, so that each case starts from its own keys alone.
        resetEverything();
        auto model = load<RBPrefWidgetModel>(c.stored);
        EXPECT_EQ(model->calendarWeekView(), c.week);
        EXPECT_EQ(model->calendarMonthView(), c.month);
    }
    resetEverything();
    auto model = load<RBPrefWidgetModel>();
    EXPECT_EQ(model->showCalendar(), 0); // loading sets every property from its key
    EXPECT_EQ(model->showMeetingSlider(), 0);
}

TEST_F(GeneralModelsTest, WidgetChangesAreAnnouncedToTheGroupExceptWhileLoading)
{
    auto model = load<RBPrefWidgetModel>();
    // Read after loading, so the comparison below covers just the setter.
    const QString before = widgetNoticeKey();

    model->setCalendarMonthView(1);
    // Choosing the month view switches the week view off, and both keys are written, so the store
    // does not hold two chosen views.
    EXPECT_EQ(model->calendarWeekView(), 0);
    EXPECT_EQ(group()->value(QStringLiteral("zvWidgetCalendarMonthView")).toLongLong(), 1);
    EXPECT_EQ(group()->value(QStringLiteral("zvWidgetCalendarWeekView")).toLongLong(), 0);
    const QString afterChange = widgetNoticeKey();
    // The length check also rules out the empty string that a missing file would give, which would
    // differ from the earlier key as well.
    EXPECT_EQ(afterChange.size(), 20);
    EXPECT_NE(afterChange, before);

    model->setCalendarMonthView(1); // the current value: nothing happens
    EXPECT_EQ(widgetNoticeKey(), afterChange);

    // A restored backup reloads the model while loading is set: not announced.
    group()->setValue(QStringLiteral("zvWidgetShowCalendar"), integer(1));
    group()->synchronize();
    reloadExternally();
    EXPECT_EQ(model->showCalendar(), 1);
    EXPECT_EQ(widgetNoticeKey(), afterChange);
}

// General

TEST_F(GeneralModelsTest, GeneralModelStoresBooleansAsIntegers)
{
    auto model = load<RBPrefGeneralModel>(
        { { "zvApplicationType", integer(2) }, { "zvWindowVisibleAtLaunch", integer(5) } });
    EXPECT_EQ(model->detachWindowMode(), 2);
    // The stored 5 reads as true: any value other than 0 counts as on.
    EXPECT_TRUE(model->isVisibleAtLaunch());
    EXPECT_FALSE(model->isOpenAtLogin());

    model->setIsAlwaysOn(true);
    model->setWorldClocksMaxDisplayMode2(3);
    EXPECT_EQ(group()->value(QStringLiteral("zvIsAlwaysOn")).toLongLong(), 1);
    EXPECT_EQ(group()->value(QStringLiteral("zvMaxWorldClocksMeetingPlannerDisplay")).toLongLong(), 3);
    // The first entry is skipped by mid(1) and not checked here; the rest are the numbers offered
    // as text.
    EXPECT_EQ(RBPrefGeneralModel::worldClocksMaxDisplay().mid(1),
        (QStringList { QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("10"),
            QStringLiteral("12") }));
}

TEST_F(GeneralModelsTest, OpenAtLoginWritesAndRemovesTheAutostartEntry)
{
    auto model = load<RBPrefGeneralModel>();
    const QString entry = platform::LoginItem::entryPath(QStringLiteral("com.korvane.zonavialoginhelper"));
    EXPECT_TRUE(entry.endsWith(QStringLiteral("/autostart/com.korvane.zonavialoginhelper.desktop")));

    // Writes the entry at once, so the file can be read on the next line.
    model->setIsOpenAtLogin(true);
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    // The line breaks on both sides make this match a whole line, so extra arguments or a missing
    // quote would fail the check.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"")
        + platform::Bundle::helperPath(QStringLiteral("zonavialoginhelper")) + QStringLiteral("\"\n")));
    EXPECT_TRUE(QXOpenAtLoginMac::appIsPresentInLoginItems());
    // A reload takes the flag from the login items rather than from the setter's last value, so it
    // stays true because the entry exists.
    model->reloadPreferences();
    EXPECT_TRUE(model->isOpenAtLogin());

    model->setIsOpenAtLogin(false);
    EXPECT_FALSE(QFileInfo::exists(entry));
}

TEST_F(GeneralModelsTest, FailedLoginRegistrationShowsTheAlertAndKeepsTheRequest)
{
    QStringList alerts;
    // Each alert adds two strings, so comparing the whole list below also proves that exactly one
    // alert was shown.
    QXOpenAtLoginMac::setAlertPresenter(
        [&](const QString& message, const QString& informative) { alerts << message << informative; });
    // The folder has to go first, since a file cannot be opened for writing at a path taken by a
    // directory.
    QDir(platform::LoginItem::autostartFolder()).removeRecursively();
    QFile blocker(platform::LoginItem::autostartFolder()); // a file where the folder must go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto model = load<RBPrefGeneralModel>();
    model->setIsOpenAtLogin(true);
    EXPECT_EQ(alerts,
        (QStringList { QStringLiteral("An error occurred"),
            QStringLiteral("Couldn't add ZonaviaLoginHelper helper to launch at login.") }));
    // The model keeps the requested value after the failure. The reload then looks at the real
    // state, finds no entry and returns to false.
    EXPECT_TRUE(model->isOpenAtLogin());
    model->reloadPreferences();
    EXPECT_FALSE(model->isOpenAtLogin());
}

// Arguments are escaped twice: once for the quoted argument and once more for the string value of
// the desktop file. A dollar sign becomes \$ and then \\$; a single backslash becomes two and then
// four. A percent sign is doubled because it would otherwise start a field code, and a line break
// is written as \n so the entry stays on one line.
TEST(LoginItemExecTest, ArgumentsAreQuotedAndEscapedForTheExecKey)
{
    const struct {
        QString path;
        QString exec;
    } cases[] = {
        { QStringLiteral("/opt/zonavia/helper"), QStringLiteral("\"/opt/zonavia/helper\"") },
        { QStringLiteral("/home/a b/helper"), QStringLiteral("\"/home/a b/helper\"") },
        { QStringLiteral("/p/\"q\""), QStringLiteral("\"/p/\\\\\"q\\\\\"\"") },
        { QStringLiteral("/p/$HOME"), QStringLiteral("\"/p/\\\\$HOME\"") },
        { QStringLiteral("/p/a\\b"), QStringLiteral("\"/p/a\\\\\\\\b\"") },
        { QStringLiteral("/p/`x`"), QStringLiteral("\"/p/\\\\`x\\\\`\"") },
        { QStringLiteral("/p/100%"), QStringLiteral("\"/p/100%%\"") },
        { QStringLiteral("/p/new\nline"), QStringLiteral("\"/p/new\\nline\"") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::LoginItem::execArgument(c.path), c.exec) << c.path.toStdString();
    // A name that would lead out of the autostart folder gives an empty path instead of a location
    // elsewhere.
    EXPECT_TRUE(platform::LoginItem::entryPath(QStringLiteral("../evil")).isEmpty());
}

} // namespace
