# A version record of our own inside a binary, read back by Regbox's DllFileVersion: an ELF note
# with owner "Tessel" and type 1 whose descriptor is a run of NUL-terminated UTF-8 strings, name
# then value: "ProductVersion", <product version>, "FileVersion", <file version>.
#
#   lexfolio_version_note(<target> PRODUCT_VERSION <text> FILE_VERSION <text>)
function(lexfolio_version_note target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PRODUCT_VERSION;FILE_VERSION" "")
  if(NOT arg_PRODUCT_VERSION OR NOT arg_FILE_VERSION)
    message(FATAL_ERROR "lexfolio_version_note(${target}): PRODUCT_VERSION and FILE_VERSION are required")
  endif()
  foreach(text IN ITEMS "${arg_PRODUCT_VERSION}" "${arg_FILE_VERSION}")
    # The strings go into assembler text as they stand, so only plain version characters pass.
    if(NOT text MATCHES "^[A-Za-z0-9 ._+-]+$")
      message(FATAL_ERROR "lexfolio_version_note(${target}): unsupported characters in \"${text}\"")
    endif()
  endforeach()
  if(NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    return()  # other platforms carry a version resource instead
  endif()
  set(LEXFOLIO_NOTE_PRODUCT_VERSION "${arg_PRODUCT_VERSION}")
  set(LEXFOLIO_NOTE_FILE_VERSION "${arg_FILE_VERSION}")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_note.c)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/VersionNote.c.in ${out} @ONLY)
  target_sources(${target} PRIVATE ${out})
endfunction()
