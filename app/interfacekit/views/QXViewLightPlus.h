#pragma once

#include "app/interfacekit/views/QXViewLight.h"

// A base view that follows the window-colour setting: its `windowColor` is bound to the
// appearance settings, and each new value recolours the layer and runs qxUINeedRefresh. It
// turns off masking of its layer to its bounds and keeps a clear layer background.
class QXViewLightPlus : public QXViewLight {
    Q_OBJECT
    Q_PROPERTY(qint64 windowColor READ windowColor WRITE setWindowColor NOTIFY windowColorChanged)
public:
    static constexpr const char* windowColorBinding = "windowColor";

    explicit QXViewLightPlus(QWidget* parent = nullptr);
    ~QXViewLightPlus() override;

    qint64 windowColor() const { return m_windowColor; }
    virtual void setWindowColor(qint64 windowColor);

signals:
    void windowColorChanged(qint64 windowColor);

protected:
    void initControl();

private:
    qint64 m_windowColor = 0;
};
