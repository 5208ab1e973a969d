// The quit probe's routine: its input file holds a verdict code on its first line and
// the comment in the rest of the file, and it calls `quit` with them, so that a test can
// reach every verdict through a real run, of the checker or of its adapters.
#pragma once

namespace probe {

// Calls `quit` with the code and comment of the input file; a first line that is no
// integer gives a checker failure.
[[noreturn]] void quitAsTold();

}  // namespace probe
