#pragma once

#include <clocale>
#include <locale.h>

namespace platform {

// Runs the enclosing scope with the C locale on this thread. libplist reads and writes reals with
// the C library's number routines, which follow the thread's locale: under a German locale 2.5
// would be written "2,5" and read back as 2. Every libplist call is wrapped in one of these.
class CNumericLocale {
public:
    CNumericLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (c)
            m_previous = uselocale(c);
    }
    ~CNumericLocale()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t m_previous = static_cast<locale_t>(nullptr);
};

} // namespace platform
