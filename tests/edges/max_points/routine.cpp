/*
 * Loops forever, so a call to routine never comes back.
 */
#include "routine.h"

void routine() { for (;;) {} }
