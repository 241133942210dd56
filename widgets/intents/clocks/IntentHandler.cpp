/*
 * Sets up the shared clock intent handler for SelectClocksIntent with city parameter "clock".
 */
#include "widgets/intents/clocks/IntentHandler.h"

namespace clocksintent {

IntentHandler::IntentHandler()
    : ClockIntentHandler(
        { QStringLiteral("SelectClocksIntent"), QStringLiteral("clock"), true, { -1, -1, -1 } })
{
}

} // namespace clocksintent
