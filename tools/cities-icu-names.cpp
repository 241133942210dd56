// Helper of tools/generate-cities: answers the time-zone and calendar questions that the city
// data needs from ICU, the same library the program uses, so the data and the program agree.
//
//   cities-icu-names canonical          stdin: zone ids; stdout: "id<TAB>canonical id" ("" when unknown)
//   cities-icu-names exemplars LANG...  stdin: canonical zone ids; stdout: "id<TAB>en name<TAB>LANG name..."
//   cities-icu-names weekend            stdin: country codes; stdout: "CC<TAB>1,7" (weekend days, 1 = Sunday)
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/tznames.h>
#include <unicode/unistr.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

using icu::UnicodeString;

namespace {

std::string utf8(const UnicodeString& s)
{
    std::string out;
    s.toUTF8String(out);
    return out;
}

int canonical()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        UErrorCode status = U_ZERO_ERROR;
        UnicodeString canonicalId;
        UBool isSystem = false;
        icu::TimeZone::getCanonicalID(UnicodeString::fromUTF8(line), canonicalId, isSystem, status);
        std::cout << line << '\t' << (U_SUCCESS(status) && isSystem ? utf8(canonicalId) : std::string())
                  << '\n';
    }
    return 0;
}

int exemplars(const std::vector<std::string>& languages)
{
    std::vector<std::unique_ptr<icu::TimeZoneNames>> names;
    for (const std::string& language : std::vector<std::string> { "en" }) {
        UErrorCode status = U_ZERO_ERROR;
        names.emplace_back(icu::TimeZoneNames::createInstance(icu::Locale(language.c_str()), status));
        if (U_FAILURE(status))
            return 1;
    }
    for (const std::string& language : languages) {
        UErrorCode status = U_ZERO_ERROR;
        names.emplace_back(icu::TimeZoneNames::createInstance(icu::Locale(language.c_str()), status));
        if (U_FAILURE(status))
            return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        std::cout << line;
        for (const auto& n : names) {
            UnicodeString name;
            n->getExemplarLocationName(UnicodeString::fromUTF8(line), name);
            std::cout << '\t' << utf8(name);
        }
        std::cout << '\n';
    }
    return 0;
}

int weekend()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> calendar(
            icu::Calendar::createInstance(icu::Locale("und", line.c_str()), status));
        if (U_FAILURE(status))
            return 1;
        std::string days;
        for (int day = UCAL_SUNDAY; day <= UCAL_SATURDAY; ++day) {
            if (calendar->getDayOfWeekType(static_cast<UCalendarDaysOfWeek>(day), status) == UCAL_WEEKEND) {
                if (!days.empty())
                    days += ',';
                days += std::to_string(day);
            }
        }
        std::cout << line << '\t' << days << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "canonical")
        return canonical();
    if (mode == "exemplars")
        return exemplars(std::vector<std::string>(argv + 2, argv + argc));
    if (mode == "weekend")
        return weekend();
    std::cerr << "usage: cities-icu-names canonical|exemplars LANG...|weekend\n";
    return 2;
}
