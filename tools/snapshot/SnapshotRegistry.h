#pragma once

#include <QImage>
#include <QPalette>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/ui/View.h"

// The variant an item is drawn in. The settings (window colour) and the layout direction are
// already set when an item's render function runs; the function builds its views afresh.
struct SnapshotContext {
    float scale = 1;
    bool dark = false;
    bool rightToLeft = false;
};

using SnapshotRender = std::function<QImage(const SnapshotContext&)>;

struct SnapshotEntry {
    QString area; // sub-folder of the output, e.g. "interfacekit/icons"
    QString name;
    SnapshotRender render;
    bool largestText = false; // drawn at the largest text size, where no text may be cut
    bool readabilityFails = false; // a text that reads poorly or is cut fails --check
};

class SnapshotRegistry {
public:
    static SnapshotRegistry& instance();
    void add(const QString& area, const QString& name, SnapshotRender render, bool largestText = false,
        bool readabilityFails = false);
    const std::vector<SnapshotEntry>& entries() const { return m_entries; }

private:
    std::vector<SnapshotEntry> m_entries;
};

// Registers an item from a file-level static: `const SnapshotItem item("area", "name", render);`
struct SnapshotItem {
    SnapshotItem(const char* area, const QString& name, SnapshotRender render)
    {
        SnapshotRegistry::instance().add(QString::fromLatin1(area), name, std::move(render));
    }
};

// Registers an item as drawn in the run's variants and, under names with suffixes, at the largest
// text size ("-largest-text") and, for items that follow the window colour, in window colours 2
// and 3 ("-colour2") at both sizes. The run's own variants give colours 1 (light) and 0 (dark).
// Texts of these items that read poorly or are cut fail --check; other items' are listed.
enum class Looks { TextSizes, TextSizesAndColours };
void snapshotAddInEveryLook(
    const char* area, const QString& name, const SnapshotRender& render, Looks looks = Looks::TextSizesAndColours);

// Draws a view (laid out at its frame size) into an image at the context's scale, on a
// transparent background.
QImage snapshotOfView(platform::View& view, const SnapshotContext& context);
// The desktop's palette in the context's appearance, for items built of plain widgets.
QPalette snapshotPalette(const SnapshotContext& context);
// Draws a widget (shown, at its size) into an image at the context's scale, on a transparent background.
QImage snapshotOfWidget(QWidget& widget, const SnapshotContext& context);

// A world-clock record as the city database gives one (weekend Saturday and Sunday), for items
// that store their own clocks.
QVariantMap snapshotCityRecord(const char* name, const char* zone, const char* country = "XX",
    double latitude = 0, double longitude = 0);

// Makes the given clocks (in the given order; the ids' order when none is given) the stored ones
// and the model's. Every item that draws clocks calls it on every render: the items share one
// settings store, and a later item or variant would otherwise find another item's clocks there.
void snapshotUseClocks(const QVariantMap& clocks, const QStringList& order = {});
// The five clocks of a first launch: Tokyo, Paris, London, New York and San Francisco.
void snapshotUseStarterClocks();

// An item's root view: the given size on the current window background.
struct SnapshotBackdrop : platform::View {
    explicit SnapshotBackdrop(const QSizeF& size);
};

// Places a subview by constraints (x from the left, y from the top): views with an intrinsic
// size are placed by the layout pass, which a frame alone would not survive.
void snapshotPin(
    platform::View& superview, platform::View* view, double x, double y, double width, double height);
