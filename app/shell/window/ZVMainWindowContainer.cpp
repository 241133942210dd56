/*
 * Keeps one factory per panel kind in a single shared table; create reads it on each call, so
 * setFactory affects only panels built afterwards.
 */
#include "app/shell/window/ZVMainWindowContainer.h"

#include <array>

namespace {
std::array<ZVMainWindowContainer::Factory, ZVMainWindowContainer::kKindCount>& factories()
{
    // Built on first use, every slot an empty function.
    static std::array<ZVMainWindowContainer::Factory, ZVMainWindowContainer::kKindCount> list;
    return list;
}
} // namespace

ZVMainWindowContainer::ZVMainWindowContainer(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
}

void ZVMainWindowContainer::setFactory(Kind kind, Factory factory)
{
    // The kind's value is the index: GoToDate is 7, the last of 8 slots, so another kind needs a
    // larger kKindCount.
    factories()[static_cast<size_t>(kind)] = std::move(factory);
}

ZVMainWindowContainer* ZVMainWindowContainer::create(Kind kind, bool large, QWidget* parent)
{
    const auto& factory = factories()[static_cast<size_t>(kind)];
    if (factory) {
        // A factory may decline with null, as the map's does when large is false; the placeholder
        // then stands in.
        if (auto* made = factory(large, parent))
            return made;
    }
    // Placeholder: holds the panel's place and takes no room until its feature arrives.
    auto* placeholder = new ZVMainWindowContainer(kind, parent);
    placeholder->setObjectName(QStringLiteral("placeholder"));
    placeholder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return placeholder;
}
