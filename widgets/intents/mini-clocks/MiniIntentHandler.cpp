/*
 * Sets up the shared intent handler with 2, 4 and 8, the mini layouts' tile limits.
 */
#include "widgets/intents/mini-clocks/MiniIntentHandler.h"

namespace miniclocksintent {

MiniIntentHandler::MiniIntentHandler()
    : ClockIntentHandler(
        { QStringLiteral("SelectMiniClocksIntent"), QStringLiteral("miniclock"), false, { 2, 4, 8 } })
{
}

} // namespace miniclocksintent
