# DOS, as cmake/dos.cmake builds for it: programs are .COM files, and nothing is shared.
set(CMAKE_EXECUTABLE_SUFFIX .com)
set_property(GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS FALSE)
