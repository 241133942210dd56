#pragma once

#include <QtGlobal>

class ZVAddCityTableView;

// The add-city list as assistive tools see it: a list whose children are its rows, each named by
// its city and selected as the list's selection. Rows are made as they are asked for, so a list
// of 25,000 cities costs what a reader walks.
namespace ZVAddCityTableViewAccessible {
// Makes every add-city list answer through this form. Safe to call any number of times.
void install();
// Tells assistive tools that the selection moved to the row (the list's own focus too when it
// has the keyboard).
void selectionChanged(ZVAddCityTableView* table, qsizetype row);
// Forgets the rows made for the list before its rows changed.
void rowsChanged(ZVAddCityTableView* table);
} // namespace ZVAddCityTableViewAccessible
