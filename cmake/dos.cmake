# Cross-building the checker as a DOS .COM program with the host's own GCC (Debian's g++
# and g++-multilib): 16-bit real-mode code (`-m16`, which needs a 386), freestanding, with
# no C or C++ runtime. Each program is linked by ld to an ELF file at the .COM's load
# address, laid out and checked by cmake/dos.ld, and turned into the flat file by
# objcopy. No libgcc: its helpers are 32-bit code, so the 64-bit division and the memory
# helpers are platform/dos's own.
set(CMAKE_SYSTEM_NAME DOS)
set(CMAKE_SYSTEM_PROCESSOR i386)

set(CMAKE_CXX_COMPILER g++)
# The compiler is tried by compiling alone: there is no C library to link a test against.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Real mode on a 386: no instruction of a later processor. No unwind tables, no exception
# handling at run time (exceptions stay on for the compile-time checks of texts, whose
# throws never reach the program), no run-time type information, no guards for local
# statics, no stack protector. A 4-byte stack alignment: nothing here needs more.
set(CMAKE_CXX_FLAGS_INIT "-m16 -march=i386 -ffreestanding -fno-rtti -fno-asynchronous-unwind-tables \
-fno-unwind-tables -fno-threadsafe-statics -fno-pic -fno-stack-protector -mpreferred-stack-boundary=2 \
-ffunction-sections -fdata-sections")

# How a program is linked, and its suffix, over what CMake's own DOS platform sets.
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/dos-rules.cmake)

# No vector steps on a 386, and nothing but the .COM file: no twin for valgrind.
set(CHECKER_VECTOR OFF CACHE BOOL "Build the vector scans and the readers' vector steps")
set(CHECK_STATIC OFF CACHE BOOL "Link build/check and every other checker program statically")
