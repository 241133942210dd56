// Every test of the core starts from the same shared state: the program's singletons (calendar
// engine, formatter) outlive single tests, and a test that forgot to put back a reference zone,
// ICU's default zone or locale, or the clock must not change the outcome of the next one.
#include "platform/core/Clock.h"
#include "app/core/time/QXDateCalendarTimeZone.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "platform/time/TimeZone.h"

#include <gtest/gtest.h>
#include <memory>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace {

// ICU's default zone once the platform has installed the one built from the system's tzdata.
icu::TimeZone* systemDefaultZone()
{
    (void)platform::TimeZone::system();
    return icu::TimeZone::createDefault();
}

class SharedStateReset : public ::testing::EmptyTestEventListener {
public:
    SharedStateReset()
        : m_zone(systemDefaultZone())
        , m_locale(icu::Locale::getDefault())
    {
    }

    void OnTestStart(const ::testing::TestInfo&) override
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(m_locale, status);
        icu::TimeZone::setDefault(*m_zone);
        platform::Clock::setCurrent(nullptr);
        QXDateCalendarTimeZone::sharedInstance().setCurrentReferenceTimeZone(std::nullopt);
        QXDateTimeFormatter::sharedInstance().setCurrentReferenceTimeZoneCity(QString());
    }

private:
    std::unique_ptr<icu::TimeZone> m_zone;
    icu::Locale m_locale;
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SharedStateReset);
    return true;
}();

} // namespace
