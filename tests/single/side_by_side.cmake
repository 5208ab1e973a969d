# The validators built by the build and from their single sources, run side by side on
# every file of a problem's data (and on a few files of junk), must exit alike, say the
# same on each stream and write the same constraints report, byte for byte:
#   cmake -DBUILT=... -DSINGLE=... -DBUILT_ANSWER=... -DSINGLE_ANSWER=... -DDATA=<data folder>
#         -DWORK=<folder> [-DOTHER_COMPILER=ON] [-DEMULATOR=<command>] -P side_by_side.cmake
# A report's keys name the column of each check as its compiler counts it (GCC and Clang
# count from different tokens of the call): with OTHER_COMPILER the columns are left out.

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(failures "")

# Runs `program` with `arguments` on standard input `file`; sets `<prefix>_result`,
# `<prefix>_output`, `<prefix>_error` and `<prefix>_report`.
function(run_one prefix program file)
  set(report ${WORK}/${prefix}.report)
  file(REMOVE ${report})
  execute_process(COMMAND ${EMULATOR} ${program} ${ARGN} --constraints_file ${report} INPUT_FILE ${file}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
  set(content "(none)")
  if(EXISTS ${report})
    file(READ ${report} content)
    if(OTHER_COMPILER)
      string(REGEX REPLACE "(^|\n)([^ \n]*:[0-9]+):[0-9]+ " "\\1\\2 " content "${content}")
    endif()
  endif()
  set(${prefix}_result "${result}" PARENT_SCOPE)
  set(${prefix}_output "${output}" PARENT_SCOPE)
  set(${prefix}_error "${error}" PARENT_SCOPE)
  set(${prefix}_report "${content}" PARENT_SCOPE)
endfunction()

set(verdicts "")   # the built validators' exit codes, so that a run that never starts shows
macro(compare what built single file)
  run_one(built ${built} ${file} ${ARGN})
  run_one(single ${single} ${file} ${ARGN})
  list(APPEND verdicts "${built_result}")
  foreach(part result output error report)
    if(NOT built_${part} STREQUAL single_${part})
      string(APPEND failures
        "${what} ${file} ${ARGN}: ${part} differs\n  built:  ${built_${part}}\n  single: ${single_${part}}\n")
    endif()
  endforeach()
endmacro()

file(GLOB_RECURSE inputs LIST_DIRECTORIES false ${DATA}/*.in)
file(GLOB_RECURSE answers LIST_DIRECTORIES false ${DATA}/*.ans)
if(NOT inputs OR NOT answers)
  message(FATAL_ERROR "no *.in or no *.ans under ${DATA}")
endif()
file(WRITE ${WORK}/empty "")
string(RANDOM LENGTH 300 RANDOM_SEED 7 noise)
file(WRITE ${WORK}/noise "${noise}")
file(WRITE ${WORK}/bytes "3 2\n1 2 5\n\t2 3 ~\n")
list(SORT inputs)
foreach(input IN LISTS inputs ITEMS ${WORK}/empty ${WORK}/noise ${WORK}/bytes)
  compare(input ${BUILT} ${SINGLE} ${input})
  # Under an emulator, where a run costs a start of it, the bare runs alone.
  if(NOT EMULATOR)
    compare(input ${BUILT} ${SINGLE} ${input} --max-n 3)
  endif()
endforeach()
list(SORT answers)
foreach(answer IN LISTS answers)
  string(REGEX REPLACE "[.]ans$" ".in" input "${answer}")
  compare(answer ${BUILT_ANSWER} ${SINGLE_ANSWER} ${answer} ${input})
  if(NOT EMULATOR)
    compare(answer ${BUILT_ANSWER} ${SINGLE_ANSWER} ${WORK}/noise ${input})
  endif()
endforeach()

if(NOT "42" IN_LIST verdicts OR NOT "43" IN_LIST verdicts)
  list(REMOVE_DUPLICATES verdicts)
  string(APPEND failures "the built validators never both accepted and rejected (exits ${verdicts})\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
