// Stand-in for the ticket dispenser until the devices land: no dispenser is
// started, so the count only holds what the cfg file gave it.
#include "placeholders/stages.h"

uint32_t ticket_dispenser_count;
