#pragma once

#include "app/interfacekit/tokens/QXTokenTextField.h"

#include <QObject>
#include <QPointer>

class RBPrefTimeFormatModel;

// The saving delegate of the two copy-format fields: a change of the time-stamp field
// ("com.tokentext.timestamp") or the planner field ("com.tokentext.meetingplanner") is stored as
// a one-element array in the time-format settings, and every stored value comes back to rebuild
// its field. Other fields are ignored.
class QXTokenFormatsSaver : public QObject, public QXTokenTextFieldSavingDelegate {
    Q_OBJECT
public:
    static constexpr const char* timestampIdentifier = "com.tokentext.timestamp";
    static constexpr const char* meetingPlannerIdentifier = "com.tokentext.meetingplanner";

    explicit QXTokenFormatsSaver(RBPrefTimeFormatModel* model, QObject* parent = nullptr);
    ~QXTokenFormatsSaver() override;
    // Becomes the saving delegate of both fields and fills them from the settings.
    void attach(QXTokenTextField* timestamp, QXTokenTextField* meetingPlanner);
    void detach();
    void saveChangesFor(QXTokenTextField* field) override;
    void setTokenArraysTimestamp(const QVariantList& value);
    void setTokenArraysMeetingPlanner(const QVariantList& value);

private:
    QPointer<RBPrefTimeFormatModel> m_model;
    QPointer<QXTokenTextField> m_timestamp;
    QPointer<QXTokenTextField> m_meetingPlanner;
    QList<QMetaObject::Connection> m_connections;
};
