/* Declares a call that never returns, so code after it is unreachable. */
[[noreturn]] void routine();
