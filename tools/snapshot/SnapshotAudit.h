#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

// What --check reads from the widget tree of every picture as it is drawn: each text's colour
// against what it is painted on, how far each check box, radio button and text field stands out
// from what is around it, and, at the largest text size, texts cut short where their control may
// grow and texts drawn into each other.
namespace SnapshotAudit {

// The picture being drawn (its file name), whether it is at the largest text size, and whether
// its faults fail the check (the views drawn in every window colour and text size) or are
// listed as notes.
void begin(const QString& picture, bool largestText, bool failing);
// Measures the texts of the widget and its children against the picture drawn of it.
void measure(QWidget& root, const QImage& picture);
// One line per fault found so far in the pictures whose faults fail the check.
const QStringList& findings();
// One line per fault found so far in the other pictures.
const QStringList& notes();

} // namespace SnapshotAudit
