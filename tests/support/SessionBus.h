#pragma once

#include <QDBusConnection>
#include <gtest/gtest.h>

// Skips the test when no session bus can be reached; fails it when the test runner promised one
// (tools/run-test --dbus), since without the bus the test would pass without checking anything.
#define ZV_REQUIRE_SESSION_BUS()                                                                     \
    do {                                                                                             \
        if (!QDBusConnection::sessionBus().isConnected()) {                                          \
            if (qEnvironmentVariableIsSet("ZV_TEST_SESSION_BUS"))                                    \
                FAIL() << "the test runner started a session bus, but none is reachable";            \
            GTEST_SKIP() << "no session bus";                                                        \
        }                                                                                            \
    } while (false)
