#pragma once

#include <QString>

// Renders every widget (the clocks and the calendar) in each of its sizes with a few themes, light and dark,
// at scale 1 and 2, left to right and right to left, as PNG files in outDir (made if missing), framed as the
// host shows them. The widgets are loaded from the bundle's plug-in folder; the moment, locale and
// zone are fixed so that the pictures are the same on every run. Answers nothing: the files are
// the result.
void zvSnapshotWidgets(const QString& outDir);
