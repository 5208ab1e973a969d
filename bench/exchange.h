// The exchange benchmark's interactor on the library.
#pragma once

namespace exchange {

// The input holds n; the solution asks n queries, one integer a line, and each is
// answered on a line with the integer plus one. Accepted once all n are answered.
[[noreturn]] void answer();

}  // namespace exchange
