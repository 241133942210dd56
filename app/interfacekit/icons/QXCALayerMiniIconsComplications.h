#pragma once

#include "app/interfacekit/icons/QXCALayerMiniIcons.h"

// The mini icon of a world-clock row's small indicators: the secondary label colour when
// highlighted, the faint septenary one otherwise.
class QXCALayerMiniIconsComplications : public QXCALayerMiniIcons {
    Q_OBJECT
public:
    explicit QXCALayerMiniIconsComplications(QObject* parent = nullptr);

    bool isIconHighlighted() const { return m_isIconHighlighted; }
    void setIsIconHighlighted(bool highlighted);
    void setWindowColor(qint64 windowColor) override;

private:
    bool m_isIconHighlighted = false;
};
