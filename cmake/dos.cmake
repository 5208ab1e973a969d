# Cross-building the checker as a DOS .COM program with the host's own GCC (Debian's g++
# and g++-multilib): 16-bit real-mode code (`-m16`, which needs a 386), freestanding, with
# no C or C++ runtime. Each program is linked by ld to an ELF file at the .COM's load
# address, laid out and checked by cmake/dos.ld, and turned into the flat file by
# objcopy. No libgcc: its helpers are 32-bit code, so the 64-bit division and the memory
# helpers are platform/dos's own.
set(CMAKE_SYSTEM_NAME DOS)
set(CMAKE_SYSTEM_PROCESSOR i386)
# The Platform/DOS.cmake beside this file: what CMake needs to know about the system.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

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

find_program(DOS_OBJCOPY objcopy REQUIRED)
set(dos_linker_script ${CMAKE_CURRENT_LIST_DIR}/dos.ld)
set(CMAKE_EXECUTABLE_SUFFIX .com)
set(CMAKE_CXX_LINK_EXECUTABLE
  "<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> -nostdlib -static -Wl,-T,${dos_linker_script} -Wl,--gc-sections -Wl,--build-id=none -Wl,-Map,<TARGET_BASE>.map <OBJECTS> -o <TARGET_BASE>.elf <LINK_LIBRARIES>"
  "${DOS_OBJCOPY} -O binary <TARGET_BASE>.elf <TARGET>")
