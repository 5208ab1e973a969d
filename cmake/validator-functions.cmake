# Validators, built on the functions of checker-functions.cmake, which includes this file.

# Validators: the jury's programs that accept a test's input or answer only when it holds
# exactly its format.
#
#   checker_add_validator(<name> ROUTINE <function> HEADER <header> SOURCES <file>...)
#   checker_add_answer_validator(<name> ROUTINE <function> HEADER <header> SOURCES <file>...)
#
# make <name>, run as `<name> [arguments] < test.in` or `<name> test.in [arguments] <
# test.ans`: 42 valid, 43 invalid, 1 a fault of the validator. ROUTINE takes a
# `const checker::validate::Arguments&`. Beside the program, <build>/kattis/<name>/ is a
# folder ready for input_validators/ or answer_validators/: the program's single source
# (checker_add_registration), or against an installed library the program as `run` with
# an empty `build`.
function(_checker_add_validator name run)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "ROUTINE;HEADER" "SOURCES")
  if(NOT arg_ROUTINE OR NOT arg_HEADER OR NOT arg_SOURCES)
    message(FATAL_ERROR "${CMAKE_CURRENT_FUNCTION}(${name}): ROUTINE, HEADER and SOURCES are needed")
  endif()
  if(CMAKE_SYSTEM_NAME STREQUAL "DOS")
    message(FATAL_ERROR "${CMAKE_CURRENT_FUNCTION}(${name}): validators are not built for DOS")
  endif()
  _checker_add_program(${name} checker/validate.h "checker::validate::${run}(argc, argv, ${arg_ROUTINE})"
    ${arg_HEADER} checker::checker SOURCES ${arg_SOURCES})
  if(TARGET checker_objects)
    checker_single_registration(${name} ${name})
    return()
  endif()
  set(folder ${PROJECT_BINARY_DIR}/kattis/${name})
  file(CONFIGURE OUTPUT ${folder}/build CONTENT [[
#!/bin/sh
# Nothing to build: `run` beside this file is the validator, ready to run.
]])
  file(CHMOD ${folder}/build PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${name}> ${folder}/run VERBATIM)
endfunction()

function(checker_add_validator name)
  _checker_add_validator(${name} runInputValidator ${ARGN})
endfunction()

function(checker_add_answer_validator name)
  _checker_add_validator(${name} runAnswerValidator ${ARGN})
endfunction()

# CTest cases for a problem's data.
#
#   checker_add_validator_tests(<validator> [ANSWER] [VALID <folder>...] [INVALID <folder>...]
#                               [ARGUMENTS <argument>...] [NO_JUNK])
#
# registers one case per file: each file of the VALID folders must be accepted (42), each
# of the INVALID folders rejected with exactly 43 and a `LINE:COLUMN: ` message. For an
# input validator the files are the folders' *.in; with ANSWER they are the *.ans, each
# run with the *.in of the same name beside it. Unless NO_JUNK, each valid file gets a
# case more, which makes the mutations a judging tool tries from it (a blank doubled or
# added at a line's end, a doubled LF, a leading zero or +, a trailing zero in a real,
# junk at the end, CR LF line ends, a dropped final LF, swapped case) and expects each to
# be rejected exactly so; and the validator one more, for an empty file, random bytes and
# printable noise. ARGUMENTS are handed to every run, as a test group's flags.
set(_checker_validator_case ${CMAKE_CURRENT_LIST_DIR}/validator-case.cmake)
function(checker_add_validator_tests validator)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ANSWER;NO_JUNK" "" "VALID;INVALID;ARGUMENTS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "checker_add_validator_tests(${validator}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(suffix .in)
  if(arg_ANSWER)
    set(suffix .ans)
  endif()
  # Lists reach the script whole: their separators escaped, as the command line splits at
  # every bare one.
  string(REPLACE ";" "\\;" arguments "${arg_ARGUMENTS}")
  string(REPLACE ";" "\\;" emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
  set(common -DPROGRAM=$<TARGET_FILE:${validator}> "-DEMULATOR=${emulator}"
             "-DARGUMENTS=${arguments}" -DANSWER=${arg_ANSWER})
  set(valid_files)
  foreach(kind VALID INVALID)
    foreach(folder IN LISTS arg_${kind})
      get_filename_component(folder ${folder} ABSOLUTE)
      file(GLOB files LIST_DIRECTORIES false ${folder}/*${suffix})
      if(NOT files)
        message(FATAL_ERROR "checker_add_validator_tests(${validator}): no *${suffix} in ${folder}")
      endif()
      list(SORT files)
      foreach(data IN LISTS files)
        get_filename_component(base ${data} NAME)
        get_filename_component(group ${folder} NAME)
        string(TOLOWER ${kind} expect)
        add_test(NAME ${validator}.${group}.${base}
                 COMMAND ${CMAKE_COMMAND} ${common} -DEXPECT=${expect} -DDATA=${data} -P ${_checker_validator_case})
        if(kind STREQUAL VALID)
          list(APPEND valid_files ${data})
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(arg_NO_JUNK)
    return()
  endif()
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${validator}-mutations)
  foreach(data IN LISTS valid_files)
    get_filename_component(base ${data} NAME)
    add_test(NAME ${validator}.mutations.${base}
             COMMAND ${CMAKE_COMMAND} ${common} -DEXPECT=mutations -DDATA=${data} -DWORK=${work}/${base}
                     -P ${_checker_validator_case})
  endforeach()
  if(valid_files)
    list(GET valid_files 0 data)
    add_test(NAME ${validator}.junk
             COMMAND ${CMAKE_COMMAND} ${common} -DEXPECT=junk -DDATA=${data} -DWORK=${work}/junk
                     -P ${_checker_validator_case})
  endif()
endfunction()
