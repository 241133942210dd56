/*
 * Sets up the shared clock intent handler for SelectClassicClocksIntent with city parameter
 * "clock".
 */
#include "widgets/intents/classic-clocks/IntentHandler.h"

namespace classicclocksintent {

IntentHandler::IntentHandler()
    : ClockIntentHandler(
        { QStringLiteral("SelectClassicClocksIntent"), QStringLiteral("clock"), true, { -1, -1, -1 } })
{
}

} // namespace classicclocksintent
