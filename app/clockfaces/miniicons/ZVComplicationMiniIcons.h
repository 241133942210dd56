#pragma once

#include "app/interfacekit/icons/QXCALayerMiniIconsComplications.h"
#include "app/interfacekit/views/QXViewLightPlus.h"

#include <QImage>
#include <QPointer>
#include <functional>

// One tiny icon of a row's strip; a click shows what it means in a temporary message.
class ZVComplicationMiniCommon : public QXViewLightPlus {
    Q_OBJECT
public:
    // Shows a temporary message: text, picture, seconds. The application installs the one of its
    // windows; without one, a click shows nothing (as with no key window).
    using MessagePresenter = std::function<void(const QString&, const QImage&, float)>;
    static void setMessagePresenter(MessagePresenter presenter);

    explicit ZVComplicationMiniCommon(QWidget* parent = nullptr);
    QXCALayerMiniIconsComplications* iconLayer() const { return m_iconLayer; }
    qint32 iconPath() const { return m_iconPath; }
    void setIconPath(qint32 iconId);
    bool isIconHighlighted() const { return m_isIconHighlighted; }
    void setIsIconHighlighted(bool highlighted);
    virtual QString stringToDisplay() const { return QString(); }
    virtual float displayTime() const { return 2.5f; }
    // The message picture, drawn from the same mini icon as the strip (no bitmap is shipped).
    QImage messagePicture(int side = 48, double scale = 2.0) const;
    void displayMessage();
    void layout() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<QXCALayerMiniIconsComplications> m_iconLayer;
    bool m_isIconHighlighted = false;
    qint32 m_iconPath = -1;
};

class ZVComplicationMiniDaylight : public ZVComplicationMiniCommon {
    Q_OBJECT
public:
    using ZVComplicationMiniCommon::ZVComplicationMiniCommon;
    bool isWinterTime = false;
    qint64 daylightIconState = 0;
    double daylightDate = 0;
    QString stringToDisplay() const override;
    float displayTime() const override { return 1.5f; }
};

class ZVComplicationMiniHome : public ZVComplicationMiniCommon {
    Q_OBJECT
public:
    using ZVComplicationMiniCommon::ZVComplicationMiniCommon;
    QString stringToDisplay() const override;
};

class ZVComplicationMiniCalendar : public ZVComplicationMiniCommon {
    Q_OBJECT
public:
    using ZVComplicationMiniCommon::ZVComplicationMiniCommon;
    QString stringToDisplay() const override;
};

class ZVComplicationNotesAvailable : public ZVComplicationMiniCommon {
    Q_OBJECT
public:
    using ZVComplicationMiniCommon::ZVComplicationMiniCommon;
    QString note() const { return m_note; }
    void updateToolTipWithData(const QVariant& notes);
    QString stringToDisplay() const override { return m_note; }

private:
    QString m_note;
};
