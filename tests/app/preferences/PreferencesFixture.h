#pragma once

#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/preferences/RBPrefViewGeneric.h"
#include "tests/support/TestSupport.h"

#include <QWidget>
#include <gtest/gtest.h>

// The panes bind the hub's models, which share one settings store: each test sets the values it
// reads before reading them.
class PreferencesTest : public ::testing::Test {
protected:
    static QXPreferencesModel& hub() { return QXPreferencesModel::sharedInstance(); }
    static QXPreferencesDB& store() { return QXPreferencesDB::sharedInstance(); }

    template <class T> static T* pane(RBPrefViewGeneric* view)
    {
        auto* typed = qobject_cast<T*>(view);
        EXPECT_NE(typed, nullptr);
        return typed;
    }
};
