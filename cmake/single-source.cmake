# Every program of the checker library as one self-contained source, for the judging
# tools that build a package's programs themselves, with their own command alone.
#
#   checker_single_source(<target>)
#
# asks for <build>/sources/<target>.cpp, written by the build (cmake/single-source-write.cmake)
# from what the build itself compiles into <target>: the target's sources and those of
# every library it links, their includes resolved through the target's include folders,
# and its compile definitions baked in. The functions of checker-functions.cmake call it
# for every program they make. The file follows the sources: a change of any file it holds
# writes it again. Only a build of the library's own tree can write it, as the library's
# sources are not installed.

set(_checker_single_writer ${CMAKE_CURRENT_LIST_DIR}/single-source-write.cmake)
set_property(GLOBAL PROPERTY checker_single_programs)

function(checker_single_source target)
  set_property(GLOBAL APPEND PROPERTY checker_single_programs ${target})
  get_property(deferred GLOBAL PROPERTY checker_single_deferred)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY checker_single_deferred TRUE)
    # Once every target of the tree is made, so that all their sources are known.
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _checker_single_sources)
  endif()
endfunction()

#   checker_single_registration(<name> <program> [ZIP])
#
# makes <build>/kattis/<name>/ hold <program>'s single source alone, as <name>.cpp, and with
# ZIP <build>/domjudge/<name>.zip hold the same file.
function(checker_single_registration name program)
  cmake_parse_arguments(PARSE_ARGV 2 arg "ZIP" "" "")
  set_property(GLOBAL APPEND PROPERTY checker_single_registrations "${name}|${program}|${arg_ZIP}")
endfunction()

# The registration folders and zips of `checker_single_registrations`; appends their files
# to `outputs`.
function(_checker_single_registrations)
  get_property(registrations GLOBAL PROPERTY checker_single_registrations)
  foreach(registration IN LISTS registrations)
    string(REPLACE "|" ";" fields "${registration}")
    list(GET fields 0 name)
    list(GET fields 1 program)
    list(GET fields 2 zip)
    set(folder ${PROJECT_BINARY_DIR}/kattis/${name})
    set(source ${PROJECT_BINARY_DIR}/sources/${program}.cpp)
    file(MAKE_DIRECTORY ${folder} ${PROJECT_BINARY_DIR}/domjudge)
    # A folder of an older build may still hold a built program: the source stands alone.
    set(commands COMMAND ${CMAKE_COMMAND} -E rm -f ${folder}/run ${folder}/build
                 COMMAND ${CMAKE_COMMAND} -E copy ${source} ${folder}/${name}.cpp)
    set(files ${folder}/${name}.cpp)
    if(zip)
      set(archive ${PROJECT_BINARY_DIR}/domjudge/${name}.zip)
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -E rm -f ${archive}
           COMMAND ${CMAKE_COMMAND} -E chdir ${folder} ${CMAKE_COMMAND} -E tar cf ${archive} --format=zip ${name}.cpp)
      list(APPEND files ${archive})
    endif()
    add_custom_command(OUTPUT ${files} ${commands} DEPENDS ${source}
      COMMENT "Registering sources/${program}.cpp as kattis/${name}" VERBATIM)
    list(APPEND outputs ${files})
  endforeach()
  set(outputs ${outputs} PARENT_SCOPE)
endfunction()

# The targets whose sources make up `target`: itself, and what it links, depth first, each
# object library whose objects a library takes as its own too.
function(_checker_single_targets target result)
  set(found ${target})
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    get_target_property(links ${current} LINK_LIBRARIES)
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    get_target_property(sources ${current} SOURCES)
    set(next)
    foreach(entry IN LISTS links interface sources)
      if(entry MATCHES "^\\$<TARGET_OBJECTS:([^>]+)>$")
        list(APPEND next ${CMAKE_MATCH_1})
      elseif(entry AND TARGET "${entry}")
        list(APPEND next ${entry})
      endif()
    endforeach()
    foreach(candidate IN LISTS next)
      get_target_property(aliased ${candidate} ALIASED_TARGET)
      if(aliased)
        set(candidate ${aliased})
      endif()
      if(NOT candidate IN_LIST found)
        list(APPEND found ${candidate})
        list(APPEND queue ${candidate})
      endif()
    endforeach()
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

function(_checker_single_sources)
  if(NOT TARGET checker_objects)
    return()   # an installed library: its sources are not at hand
  endif()
  get_property(programs GLOBAL PROPERTY checker_single_programs)
  set(outputs)
  foreach(program IN LISTS programs)
    _checker_single_targets(${program} targets)
    list(REVERSE targets)
    # The library first, the program's own sources (the jury's, then its entry) last.
    set(units "")
    foreach(target IN LISTS targets)
      get_target_property(sources ${target} SOURCES)
      get_target_property(imported ${target} IMPORTED)
      # A library made of another's objects holds nothing of its own.
      list(FILTER sources EXCLUDE REGEX "^\\$<TARGET_OBJECTS:")
      if(imported OR NOT sources)
        continue()
      endif()
      string(APPEND units "_single_unit(\"$<TARGET_PROPERTY:${target},SOURCE_DIR>\" "
                          "\"$<FILTER:$<TARGET_PROPERTY:${target},SOURCES>,INCLUDE,[.](cpp|cc|cxx)$>\")\n")
    endforeach()
    set(list_file ${PROJECT_BINARY_DIR}/sources/lists/${program}.cmake)
    file(GENERATE OUTPUT ${list_file} CONTENT
"set(single_definitions \"$<TARGET_PROPERTY:${program},COMPILE_DEFINITIONS>\")
set(single_includes \"$<TARGET_PROPERTY:${program},INCLUDE_DIRECTORIES>\")
set(single_root \"${PROJECT_SOURCE_DIR}\")
set(single_build_root \"${PROJECT_BINARY_DIR}\")
${units}")
    set(output ${PROJECT_BINARY_DIR}/sources/${program}.cpp)
    set(depfile ${PROJECT_BINARY_DIR}/sources/lists/${program}.d)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DOUTPUT=${output} -DDEPFILE=${depfile}
              -P ${_checker_single_writer}
      DEPENDS ${list_file} ${_checker_single_writer}
      DEPFILE ${depfile}
      COMMENT "Writing the single source sources/${program}.cpp"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  _checker_single_registrations()
  add_custom_target(single_sources ALL DEPENDS ${outputs})
endfunction()
