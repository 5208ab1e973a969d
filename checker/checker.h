// The whole checker library in one header: texts, verdicts and `quit`, the byte sets,
// the checked streams, the readers of lines, tokens, integers and real numbers, the
// token and line comparisons of the ready checkers, the start-up, and the interaction
// with a running solution. A checker program includes this and supplies its routine.
// The headers under checker/detail/, checker/plain/ and checker/x86/ are the library's insides,
// included through these.
#pragma once

#include "checker/bytes.h"
#include "checker/compare.h"
#include "checker/interact.h"
#include "checker/language.h"
#include "checker/passes.h"
#include "checker/readers.h"
#include "checker/real.h"
#include "checker/startup.h"
#include "checker/stream.h"
#include "checker/text.h"
#include "checker/verdict.h"
