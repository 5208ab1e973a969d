// The transcript of an exchange in the problem package format's .interaction form: each
// line the interactor sent after `<`, each line the solution sent after `>`, in the order
// the runner received them, `---` between passes. A line longer than the hold is split;
// a side's last line is written when that side ends, whether or not a line end closed it.
#pragma once

#include <cstddef>

namespace runner {

enum class Side { interactor, solution };

// Opens the transcript; false when it cannot be written.
bool openTranscript(const char* name);
bool transcribing();

void record(Side side, const unsigned char* bytes, std::size_t count);
// The side has ended: its unfinished line is written.
void endSide(Side side);
// Every line a file holds, as sent by the interactor: a pass's input read by the solution.
void recordFile(const char* name);
void endPass();
// False when the transcript could not be written whole.
bool closeTranscript();

}  // namespace runner
