/*
 * Checks two ways a stored value could silently change: a real written or read with the locale's
 * decimal comma, and a new value dropped because it equals the old one across types. Both tests
 * write through the public calls and judge what is read back.
 */
#include "platform/core/KeyedArchive.h"
#include "platform/core/PropertyList.h"

#include <clocale>
#include <gtest/gtest.h>

// Reals must be written and read the same way whatever the user's locale.
TEST(PropertyListLocale, RealsDoNotFollowTheProcessLocale)
{
    // A null second argument only queries the locale. The name is copied into a string because a
    // later setlocale call may overwrite the buffer returned here.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string restore = previous ? previous : "C";
    // A failed call leaves the locale as it was, so skipping here needs no restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        GTEST_SKIP() << "no German locale on this machine";
    }

    const QVariantMap value { { QStringLiteral("lat"), 48.8566 }, { QStringLiteral("long"), 2.3488 } };
    for (auto format : { platform::PropertyList::Format::Xml, platform::PropertyList::Format::Binary }) {
        const QByteArray bytes = platform::PropertyList::serialize(value, format);
        if (format == platform::PropertyList::Format::Xml) {
            EXPECT_TRUE(bytes.contains("2.3488")) << bytes.constData();
        }
        const auto back = platform::PropertyList::parse(bytes);
        ASSERT_TRUE(back.has_value());
        EXPECT_DOUBLE_EQ(back->toMap().value(QStringLiteral("long")).toDouble(), 2.3488);
    }
    const auto archived = platform::KeyedArchive::decode(platform::KeyedArchive::encode(value, platform::PropertyList::Format::Xml));
    ASSERT_TRUE(archived.has_value());
    EXPECT_DOUBLE_EQ(archived->toMap().value(QStringLiteral("lat")).toDouble(), 48.8566);

    std::setlocale(LC_ALL, restore.c_str());
}

#include "platform/core/PreferencesSuite.h"

// A value replaced by one of another type that compares equal as a QVariant is still written.
TEST(PreferencesSuiteTypes, AChangeOfTypeReachesTheFile)
{
    auto suite = platform::PreferencesSuite::suite(QStringLiteral("zv.test.types"));
    suite->setValue(QStringLiteral("n"), QVariant::fromValue<qlonglong>(1));
    ASSERT_TRUE(suite->synchronize());
    suite->setValue(QStringLiteral("n"), 1.0);
    ASSERT_TRUE(suite->synchronize());
    // Dropping the cache first makes the next lookup answer from what synchronize stored. The type
    // is compared because 1 and 1.0 would pass a comparison of values.
    platform::PreferencesSuite::resetCache();
    const QVariant stored = platform::PreferencesSuite::suite(QStringLiteral("zv.test.types"))->value(QStringLiteral("n"));
    EXPECT_EQ(stored.typeId(), QMetaType::Double);
}
