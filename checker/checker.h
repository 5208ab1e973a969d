// The whole checker library in one header: texts, verdicts and `quit`, the checked
// streams, the readers and the start-up. A checker program includes this and supplies
// its routine.
#pragma once

#include "checker/readers.h"
#include "checker/startup.h"
#include "checker/stream.h"
#include "checker/text.h"
#include "checker/verdict.h"
