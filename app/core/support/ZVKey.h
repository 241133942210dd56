#pragma once

#include <QString>

namespace zv {

// The one way a key or notice constant becomes a QString. Nothing is cached: a cache keyed by the
// text's address would hand a key built at run time the text of another that once lived there.
inline QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace zv
