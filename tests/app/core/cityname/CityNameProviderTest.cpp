// The display name of a world clock: alias, else the localized city name, else the stored name.
#include "platform/core/Bundle.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Zlib.h"
#include "app/core/cities/ZVLocalizedCities.h"
#include "app/core/cityname/ZVCityNameProvider.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class CityNameProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath("share/zonavia");
        platform::Bundle::setRootForTesting(m_root.path());
        QFile names(m_root.path() + "/share/zonavia/fr.dat");
        ASSERT_TRUE(names.open(QIODevice::WriteOnly));
        names.write(platform::Zlib::deflate(
            platform::KeyedArchive::encode(QVariantMap { { "2988507", "Paris (FR)" } })));
        names.close();
        m_names = std::make_unique<ZVLocalizedCities>("fr-CA");
    }
    void TearDown() override
    {
        ZVCityNameProvider::setRule({});
        platform::Bundle::setRootForTesting(QString());
    }

    QTemporaryDir m_root;
    std::unique_ptr<ZVLocalizedCities> m_names;
};

TEST_F(CityNameProviderTest, AliasThenLocalizedNameThenStoredName)
{
    const struct {
        const char* name;
        std::optional<QVariantMap> record;
        QString expected;
    } cases[] = {
        { "alias wins", QVariantMap { { "CityAlias", "Home" }, { "ref", 2988507 }, { "City", "Paris" } },
            "Home" },
        { "empty alias", QVariantMap { { "CityAlias", "" }, { "ref", 2988507 }, { "City", "Paris" } },
            "Paris (FR)" },
        { "reference stored as text", QVariantMap { { "ref", "2988507" }, { "City", "Paris" } },
            "Paris (FR)" },
        { "unknown reference", QVariantMap { { "ref", 1 }, { "City", "Lyon" } }, "Lyon" },
        { "no reference", QVariantMap { { "City", "Lyon" } }, "Lyon" },
        { "alias that is not text", QVariantMap { { "CityAlias", 5 }, { "City", "Lyon" } }, "Lyon" },
        { "nothing", QVariantMap(), QString() },
        { "no record", std::nullopt, QString() },
    };
    for (const auto& c : cases) {
        const QString name = ZVCityNameProvider::defaultCityNameForData(c.record, m_names.get());
        EXPECT_EQ(name, c.expected) << c.name;
        EXPECT_EQ(name.isNull(), c.expected.isNull()) << c.name;
    }
}

TEST_F(CityNameProviderTest, AnInstalledRuleIsFollowedUntilRemoved)
{
    const QVariantMap record { { "City", "Lyon" } };
    ZVCityNameProvider::setRule(
        [](const std::optional<QVariantMap>&) { return QStringLiteral("drawn name"); });
    EXPECT_EQ(ZVCityNameProvider::cityNameForData(record), "drawn name");
    ZVCityNameProvider::setRule({});
    EXPECT_EQ(ZVCityNameProvider::cityNameForData(record), "Lyon");
}
