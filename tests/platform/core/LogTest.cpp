/*
 * Checks that a log sink gets both a warning and an error, in order, by collecting lines in a
 * global list while the sink is set.
 */
#include "platform/core/Log.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
QStringList g_lines;
void capture(platform::Log::Level, const QString& line) { g_lines << line; }
} // namespace

TEST(Log, SinkReceivesEveryLineUntilRestored)
{
    g_lines.clear();
    platform::Log::setSink(&capture);
    platform::Log::warning(QStringLiteral("one"));
    platform::Log::error(QStringLiteral("two"));
    platform::Log::setSink(nullptr);
    EXPECT_EQ(g_lines, (QStringList { QStringLiteral("one"), QStringLiteral("two") }));
}
