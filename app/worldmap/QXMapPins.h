#pragma once

#include "app/interfacekit/views/QXViewLight.h"
#include "app/worldmap/QXMapLabelPlacement.h"

#include <QHash>
#include <QPointer>
#include <cstdint>

class QXMapUnitPin;
class QXTimer;

// Holds one pin per clock and, beside each pin, its card; places the cards off the main thread.
class QXMapPins : public QXViewLight {
    Q_OBJECT
public:
    explicit QXMapPins(QWidget* parent = nullptr);
    ~QXMapPins() override;

    void addPinWithIdentifier(const QString& id);
    void removePinWithIdentifier(const QString& id);
    void removeCustomControl();
    void optimiseLabelPlacement();

    void setIsInBackgroundModeOnly(bool on);
    void setIsLargeContainerVisible(bool visible);
    void setIsInitCompleted(bool completed);
    void setIsAddRemoveAnimated(bool animated) { m_isAddRemoveAnimated = animated; }
    bool isInBackgroundModeOnly() const { return m_isInBackgroundModeOnly; }
    bool isLargeContainerVisible() const { return m_isLargeContainerVisible; }

    QXMapUnitPin* pin(const QString& id) const { return m_pinsDico.value(id); }
    int pinCount() const { return int(m_pinsDico.size()); }
    QStringList pinIdentifiers() const { return m_pinsDico.keys(); }
    // Placement results requested and applied (tests follow the background work with these).
    std::uint64_t placementsRequested() const { return m_placementRequested; }
    std::uint64_t placementsApplied() const { return m_placementApplied; }
    // Applies one placement result on the main thread; stops when the map is hidden.
    void applyPlacement(std::uint64_t generation, const QHash<QString, std::int32_t>& result);

protected:
    // Frame-placed children follow the view's size whenever it changes.
    void resizeEvent(QResizeEvent* event) override;
    void qxlayout() override;

private:
    void layoutPins();
    void completeRemoval(const QString& id, bool replace);

    QHash<QString, QXMapUnitPin*> m_pinsDico;
    std::uint64_t m_placementRequested = 0;
    std::uint64_t m_placementApplied = 0;
    std::uint64_t m_nextFadeToken = 0;
    bool m_isInBackgroundModeOnly = false;
    bool m_isLargeContainerVisible = false;
    bool m_isInitCompleted = false;
    bool m_isAddRemoveAnimated = false;
    bool m_tornDown = false;
};
