#pragma once

#include "app/interfacekit/views/QXViewLight.h"

// The base of views that follow the window-colour setting: its `windowColor` is bound to the
// appearance settings, and each new value recolours the layer and runs qxUINeedRefresh. It
// gives its layer the window background of the palette for the window colour; built as a
// QXViewLightPlus it keeps a clear layer background and does not mask its layer to its bounds.
class QXView : public QXViewLight {
    Q_OBJECT
    Q_PROPERTY(qint64 windowColor READ windowColor WRITE setWindowColor NOTIFY windowColorChanged)
public:
    static constexpr const char* windowColorBinding = "windowColor";

    explicit QXView(QWidget* parent = nullptr);
    ~QXView() override;

    qint64 windowColor() const { return m_windowColor; }
    virtual void setWindowColor(qint64 windowColor);

signals:
    void windowColorChanged(qint64 windowColor);

protected:
    enum class Background { Palette, Clear };
    QXView(Background background, QWidget* parent);
    void initControl();

private:
    Background m_background = Background::Palette;
    qint64 m_windowColor = 0;
};
