# A DOS program (cmake/dos.cmake): linked by ld to an ELF file at the .COM's load address,
# laid out and checked by dos.ld, beside it the linker's map, and turned into the flat
# .COM file by objcopy. Read after CMake's DOS platform, whose suffix is .exe.
find_program(DOS_OBJCOPY objcopy REQUIRED)
set(dos_linker_script ${CMAKE_CURRENT_LIST_DIR}/dos.ld)
set(CMAKE_EXECUTABLE_SUFFIX .com)
set(CMAKE_CXX_LINK_EXECUTABLE
  "<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> -nostdlib -static -Wl,-T,${dos_linker_script} -Wl,--gc-sections -Wl,--build-id=none -Wl,--no-warn-rwx-segments -Wl,-Map,<TARGET_BASE>.map <OBJECTS> -o <TARGET_BASE>.elf <LINK_LIBRARIES>"
  "${DOS_OBJCOPY} -O binary <TARGET_BASE>.elf <TARGET>")

