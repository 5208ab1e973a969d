# What `cmake --install` puts where, and the Debian packages that CPack makes of it.
#
# Two components: `programs` (the eleven programs, run-interactor's installed from runner/,
# the registration folders and zips and the man pages) for the machines that judge, and `development` (the headers, the static
# libraries, the CMake package) for a jury that writes the next checker. A new checker's CMakeLists.txt then needs only
#     find_package(checker REQUIRED)
#     checker_add_checker(<name> ROUTINE ... HEADER ... SOURCES ...)
# or target_link_libraries(<program> PRIVATE checker::checker) for a main of its own.

include(CMakePackageConfigHelpers)

set(checker_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/checker)

# The programs. Each is one self-contained file; nothing else of the tree is needed to run.
install(TARGETS check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
if(TARGET checker::adapters)
  install(TARGETS check-kattis check-cms RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
endif()
# Manual pages are kept compressed, as Debian keeps them; man reads either form.
find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/check.1.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/app/check.1 ${PROJECT_BINARY_DIR}/check.1
    COMMAND ${GZIP_PROGRAM} -9 -n -f ${PROJECT_BINARY_DIR}/check.1
    DEPENDS ${PROJECT_SOURCE_DIR}/app/check.1 VERBATIM)
  add_custom_target(man_page ALL DEPENDS ${PROJECT_BINARY_DIR}/check.1.gz)
  install(FILES ${PROJECT_BINARY_DIR}/check.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
else()
  install(FILES app/check.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
endif()

# The headers keep their folders under include/checker, so that "checker/checker.h" means
# the same inside this tree and outside it. Only what a checker includes goes out:
# the adapters' start-ups for the generated mains, not their internals.
install(FILES checker/checker.h checker/bytes.h checker/compare.h checker/interact.h checker/language.h
              checker/passes.h checker/readers.h checker/real.h checker/startup.h checker/stream.h checker/text.h
              checker/verdict.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/checker/checker COMPONENT development)
# The library's insides that the public headers include: a checker never names them.
install(FILES checker/detail/buffer.h checker/detail/build.h checker/detail/digits.h checker/detail/readers_inline.h
              checker/detail/steps.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/checker/checker/detail COMPONENT development)
install(FILES checker/plain/steps.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/checker/checker/plain COMPONENT development)
install(FILES checker/x86/decimals.h checker/x86/sse2.h checker/x86/steps.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/checker/checker/x86 COMPONENT development)
# The installed headers carry the library's read block, so that a checker compiled by hand,
# without the package's definitions, reads the library's streams as they are.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/installed-headers/read_block.h
     CONTENT "// The read block this library was built with (platform/platform.h).\n#define CHECKER_READ_BLOCK @platform_read_block@\n")
install(FILES platform/platform.h ${PROJECT_BINARY_DIR}/installed-headers/read_block.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/checker/platform COMPONENT development)

# The libraries carry the package's name, as a system's library folder holds every
# package's: libchecker_platform.a, not libplatform.a.
set_target_properties(platform PROPERTIES OUTPUT_NAME checker_platform)
set(checker_exported checker platform platform_interface)
if(TARGET checker::adapters)
  install(FILES adapters/kattis.h adapters/cms.h adapters/protocol.h
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/checker/adapters COMPONENT development)
  set_target_properties(adapters PROPERTIES OUTPUT_NAME checker_adapters)
  list(APPEND checker_exported adapters)
endif()
install(TARGETS ${checker_exported} EXPORT checkerTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(EXPORT checkerTargets NAMESPACE checker:: DESTINATION ${checker_package_dir} COMPONENT development)

# The ready checkers: their six programs and their manual page, under each program's name;
# for checker_add_comparison, the comparison's headers and the routines' sources beside the
# package's functions, which build them into a jury's own variant.
install(TARGETS check-tokens check-lines RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
if(TARGET checker::adapters)
  install(TARGETS check-tokens-kattis check-tokens-cms check-lines-kattis check-lines-cms
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
endif()
foreach(page check-tokens check-lines)
  if(GZIP_PROGRAM)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${page}.1.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/ready/check-tokens.1 ${PROJECT_BINARY_DIR}/${page}.1
      COMMAND ${GZIP_PROGRAM} -9 -n -f ${PROJECT_BINARY_DIR}/${page}.1
      DEPENDS ${PROJECT_SOURCE_DIR}/ready/check-tokens.1 VERBATIM)
    add_custom_target(man_page_${page} ALL DEPENDS ${PROJECT_BINARY_DIR}/${page}.1.gz)
    install(FILES ${PROJECT_BINARY_DIR}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
  else()
    install(FILES ready/check-tokens.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 RENAME ${page}.1 COMPONENT programs)
  endif()
endforeach()
# Every Kattis form ready to register: its problem-package folder (its single source) and
# its DOMjudge zip, under share/answer-checker.
if(TARGET checker::adapters)
  set(checker_registration_dir ${CMAKE_INSTALL_DATADIR}/answer-checker)
  foreach(name check check-tokens check-lines)
    install(FILES ${PROJECT_BINARY_DIR}/kattis/${name}/${name}.cpp
            DESTINATION ${checker_registration_dir}/kattis/${name} COMPONENT programs)
    install(FILES ${PROJECT_BINARY_DIR}/domjudge/${name}.zip DESTINATION ${checker_registration_dir}/domjudge
            COMPONENT programs)
  endforeach()
endif()
# Each installed program's single source, under share/answer-checker/sources, for a package
# that a judging tool builds itself.
set(checker_installed_sources check check-tokens check-lines)
if(TARGET checker::adapters)
  list(APPEND checker_installed_sources check-kattis check-cms check-tokens-kattis check-tokens-cms check-lines-kattis
       check-lines-cms)
endif()
list(TRANSFORM checker_installed_sources PREPEND ${PROJECT_BINARY_DIR}/sources/)
list(TRANSFORM checker_installed_sources APPEND .cpp)
install(FILES ${checker_installed_sources} DESTINATION ${CMAKE_INSTALL_DATADIR}/answer-checker/sources
        COMPONENT programs)
install(FILES ready/ready.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/checker/ready COMPONENT development)
install(FILES ready/routines.cpp ready/describe.cpp ready/flags.cpp DESTINATION ${checker_package_dir}/ready
        COMPONENT development)

configure_package_config_file(cmake/checkerConfig.cmake.in ${PROJECT_BINARY_DIR}/checkerConfig.cmake
                              INSTALL_DESTINATION ${checker_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/checkerConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/checkerConfig.cmake ${PROJECT_BINARY_DIR}/checkerConfigVersion.cmake
              cmake/checker-functions.cmake cmake/validator-functions.cmake cmake/single-source.cmake
              cmake/single-source-write.cmake
        DESTINATION ${checker_package_dir} COMPONENT development)
# Validators: their header, the script of checker_add_validator_tests' cases beside the
# functions, and the merge of their reports.
install(FILES checker/validate.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/checker/checker COMPONENT development)
install(FILES cmake/validator-case.cmake DESTINATION ${checker_package_dir} COMPONENT development)
install(TARGETS validate-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)

# Debian packages: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME answer-checker)
set(CPACK_PACKAGE_VENDOR "The checker's jury")
set(CPACK_PACKAGE_CONTACT "The checker's jury <jury@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Answer checker for a programming contest problem, and its checker library")
set(CPACK_PACKAGE_INSTALL_DIRECTORY answer-checker)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL programs development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME answer-checker)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION misc)
# The long descriptions; the summary above is both packages' synopsis.
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION [[check compares a contestant's output with the jury's answer and reports the
verdict by exit code and result file; check-kattis and check-cms speak the
Kattis (DOMjudge) and CMS protocols. The ready checkers check-tokens and
check-lines compare token by token and line by line as the judging systems'
default comparators do, with their forms check-tokens-kattis,
check-tokens-cms, check-lines-kattis and check-lines-cms. run-interactor runs
an interactor with a solution as the judging systems connect them. Each Kattis form is
also ready to register, under /usr/share/answer-checker: a problem package
folder and a DOMjudge zip. Every program is linked statically and needs
nothing beside it.]])
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME answer-checker-dev)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION [[Headers, static libraries and a CMake package, find_package(checker), for
writing a new checker that supplies only its routine, with a CMake function
that builds its Kattis and CMS adapters beside it.]])
# The new checker is built, and linked statically, on the machine of the package.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "cmake (>= 3.25), g++ (>= 4:12), libc6-dev")
include(CPack)
