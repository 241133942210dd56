/*
 * Carries token lists between two format fields and the time-format model, in both directions.
 * Edits arrive through saveChangesFor and are told apart by the field's view identifier. Values of
 * the model arrive through the two connections and go to setTokens, which does not call the saving
 * delegate, so loading a field does not store it again.
 */
#include "app/interfacekit/tokens/QXTokenFormatsSaver.h"

#include "app/core/settings/RBPrefTimeFormatModel.h"

QXTokenFormatsSaver::QXTokenFormatsSaver(RBPrefTimeFormatModel* model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
}

QXTokenFormatsSaver::~QXTokenFormatsSaver()
{
    detach();
}

void QXTokenFormatsSaver::attach(QXTokenTextField* timestamp, QXTokenTextField* meetingPlanner)
{
    // Dropping the earlier connections first keeps a second attach from handling a model change
    // twice.
    detach();
    m_timestamp = timestamp;
    m_meetingPlanner = meetingPlanner;
    for (QXTokenTextField* field : { timestamp, meetingPlanner }) {
        if (field)
            field->setSavingDelegate(this);
    }
    if (!m_model)
        return;
    m_connections << connect(m_model, &RBPrefTimeFormatModel::tokenArraysTimestampChanged, this,
        [this] { setTokenArraysTimestamp(m_model->tokenArraysTimestamp()); });
    m_connections << connect(m_model, &RBPrefTimeFormatModel::tokenArraysMeetingPlannerChanged, this,
        [this] { setTokenArraysMeetingPlanner(m_model->tokenArraysMeetingPlanner()); });
    setTokenArraysTimestamp(m_model->tokenArraysTimestamp());
    setTokenArraysMeetingPlanner(m_model->tokenArraysMeetingPlanner());
}

void QXTokenFormatsSaver::detach()
{
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    for (QXTokenTextField* field : { m_timestamp.data(), m_meetingPlanner.data() }) {
        // A field that has since been given another delegate keeps it.
        if (field && field->savingDelegate() == this)
            field->setSavingDelegate(nullptr);
    }
    m_timestamp = nullptr;
    m_meetingPlanner = nullptr;
}

void QXTokenFormatsSaver::saveChangesFor(QXTokenTextField* field)
{
    if (!m_model || !field)
        return;
    // The inner QVariant makes the whole token list one element: tokens a and b are stored as [[a,
    // b]], which value(0).toList() undoes.
    const QVariantList stored { QVariant(field->tokenstosave()) };
    if (field->viewIdentifier() == QLatin1String(timestampIdentifier))
        m_model->setTokenArraysTimestamp(stored);
    else if (field->viewIdentifier() == QLatin1String(meetingPlannerIdentifier))
        m_model->setTokenArraysMeetingPlanner(stored);
}

void QXTokenFormatsSaver::setTokenArraysTimestamp(const QVariantList& value)
{
    // An empty value has no element 0, so toList() gives an empty list and the field is cleared.
    if (m_timestamp)
        m_timestamp->setTokens(value.value(0).toList());
}

void QXTokenFormatsSaver::setTokenArraysMeetingPlanner(const QVariantList& value)
{
    if (m_meetingPlanner)
        m_meetingPlanner->setTokens(value.value(0).toList());
}
