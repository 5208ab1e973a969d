// The ready checkers: the output compared with the answer token by token (check-tokens)
// or line by line (check-lines), with no routine of the jury's own. A program's start-up
// sets the options, then hands one of the routines to its protocol's run.
#pragma once

#include "checker/compare.h"
#include "checker/language.h"
#include "checker/text.h"

namespace ready {

// The token comparison's options, set by the start-up before the run.
extern checker::TokenOptions options;

// Compares the whole output with the answer token by token, by `options`; ends the run.
[[noreturn]] void compareTokens();

// Compares the whole output with the answer line by line; ends the run.
[[noreturn]] void compareLines();

// Takes the Kattis validator flags of check-tokens, the arguments after the feedback
// folder, into `options`: case_sensitive, space_change_sensitive, float_tolerance E,
// float_absolute_tolerance E and float_relative_tolerance E, a later one overriding an
// earlier one. An unknown flag and a value that is missing or no finite number end the
// run as a checker failure, which the protocol reports as a judge error.
void readFlags(int count, char** flags);

// The comment for what a comparison found, naming the place and the two tokens, in
// `checker::language`: the own protocol's Russian in code page 866, or English for the
// judges of other systems, every byte of a token outside printable ASCII written as \xHH
// so that no byte hides or acts.
checker::Text describe(checker::Found found, const checker::Place& place, bool lines);

}  // namespace ready
