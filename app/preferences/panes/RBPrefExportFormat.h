#pragma once

#include "app/interfacekit/tokens/QXTokenTextField.h"
#include "app/preferences/RBPrefViewGeneric.h"

// The two copy formats (time stamp, planned meeting time) as token fields; each stored format is
// an array holding one token list.
class RBPrefExportFormat : public RBPrefViewGeneric, public QXTokenTextFieldSavingDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariantList tokenArraysTimestamp READ tokenArraysTimestamp WRITE setTokenArraysTimestamp)
    Q_PROPERTY(QVariantList tokenArraysMeetingPlanner READ tokenArraysMeetingPlanner WRITE
            setTokenArraysMeetingPlanner)
public:
    static constexpr const char* timestampIdentifier = "com.tokentext.timestamp";
    static constexpr const char* meetingPlannerIdentifier = "com.tokentext.meetingplanner";

    explicit RBPrefExportFormat(QWidget* parent = nullptr);
    ~RBPrefExportFormat() override;
    void attachModelToView() override;
    void removeCustomControl() override;

    QVariantList tokenArraysTimestamp() const { return m_timestamp; }
    void setTokenArraysTimestamp(const QVariantList& value);
    QVariantList tokenArraysMeetingPlanner() const { return m_meetingPlanner; }
    void setTokenArraysMeetingPlanner(const QVariantList& value);
    void saveChangesFor(QXTokenTextField* field) override;

    QXTokenTextField* tokenTextFieldTimeStamp = nullptr;
    QXTokenTextField* tokenTextFieldMeetingPlanner = nullptr;
    // One token of each kind, to drag into either format.
    QList<QXTokenField*> tokenPalette;

private:
    QVariantList m_timestamp;
    QVariantList m_meetingPlanner;
};
