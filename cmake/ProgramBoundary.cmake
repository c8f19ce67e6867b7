# Each program's classes live in a namespace of its own (lexfolio::, markscope::, lexedit::), and
# its headers are included from the source root as "<Program>/<File>.h". One rule keeps the
# programs apart: a target sees one program at most. It links at most one program library, and
# the files it compiles include headers of no other program. The link rule is checked when the
# project is configured, the include rule at every build that changed a file it covers.
#
#   lexfolio_program_library(<target> <Program>)  makes <target> the library of folder <Program>
#   lexfolio_check_program_boundary()             once, after every target is defined

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  # Build step: MANIFEST holds one line per target, "<target>|<program or empty>|<sources>".
  file(STRINGS ${MANIFEST} entries)
  string(REPLACE ";" "|" alternatives "${PROGRAMS}")
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" fields "${entry}")
    list(POP_FRONT fields target seen)
    string(REPLACE "," ";" sources "${fields}")
    foreach(source IN LISTS sources)
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${alternatives})/")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"<]*[\"<]([A-Za-z]+)/.*$" "\\1" program "${line}")
        if(seen STREQUAL "")
          set(seen ${program})
        elseif(NOT program STREQUAL seen)
          message(FATAL_ERROR "${source} includes ${program}/ headers, but ${target} already sees "
                              "${seen}/: a target sees one program at most")
        endif()
      endforeach()
    endforeach()
  endforeach()
  file(TOUCH ${STAMP})
  return()
endif()

function(lexfolio_program_library target program)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  set_property(TARGET ${target} PROPERTY LEXFOLIO_PROGRAM ${program})
  set_property(GLOBAL APPEND PROPERTY LEXFOLIO_PROGRAMS ${program})
endfunction()

function(lexfolio_check_program_boundary)
  get_property(programs GLOBAL PROPERTY LEXFOLIO_PROGRAMS)
  set(targets "")
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(in_dir DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND targets ${in_dir})
    list(APPEND dirs ${subdirs})
  endwhile()

  set(manifest "")
  set(scanned "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(seen ${target} LEXFOLIO_PROGRAM)
    if(NOT seen)
      set(seen "")
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(TARGET ${link})
        get_target_property(program ${link} LEXFOLIO_PROGRAM)
        if(program AND seen AND NOT program STREQUAL seen)
          message(FATAL_ERROR "${target} links ${link} (${program}) but also sees ${seen}: "
                              "a target sees one program at most")
        elseif(program)
          set(seen ${program})
        endif()
      endif()
    endforeach()

    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(files "")
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|h)$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE file)
      list(APPEND files ${file})
    endforeach()
    if(files)
      list(APPEND scanned ${files})
      list(JOIN files "," joined)
      string(APPEND manifest "${target}|${seen}|${joined}\n")
    endif()
  endforeach()

  set(out ${CMAKE_BINARY_DIR}/program_boundary)
  file(CONFIGURE OUTPUT ${out}/targets.txt CONTENT "${manifest}" @ONLY)
  list(REMOVE_DUPLICATES scanned)
  add_custom_command(OUTPUT ${out}/checked.stamp
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${out}/targets.txt "-DPROGRAMS=${programs}" -DSTAMP=${out}/checked.stamp
            -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${out}/targets.txt ${scanned} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Checking that no target sees two programs"
    VERBATIM)
  add_custom_target(program_boundary ALL DEPENDS ${out}/checked.stamp)
endfunction()
