// A checker must be compiled with the read block the library was built with: the block
// sets the size of the stream record that both read. Each file that includes the streams
// refers to a symbol named after the block it was compiled with, which only a library
// built with the same block defines; a checker compiled with another block does not link,
// and the linker's message names the block it asked for. The vector steps need no such
// tie: the record is the same with and without them, and the inline readers of either
// build give the same results over it.
#pragma once

#include "platform/platform.h"

#define CHECKER_DETAIL_JOIN2(a, b) a##b
#define CHECKER_DETAIL_JOIN(a, b) CHECKER_DETAIL_JOIN2(a, b)
#define CHECKER_BUILD_SYMBOL CHECKER_DETAIL_JOIN(checker_library_built_with_read_block_, CHECKER_READ_BLOCK)

extern "C" const char CHECKER_BUILD_SYMBOL;

namespace checker::detail {
// Never read: the reference alone is the test, made by every file that includes this.
[[gnu::used]] static const char* const libraryBuild = &CHECKER_BUILD_SYMBOL;
}  // namespace checker::detail
