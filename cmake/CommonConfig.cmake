# One place for the build's strictness; every target links lexfolio_options.
add_library(lexfolio_options INTERFACE)
target_compile_features(lexfolio_options INTERFACE cxx_std_20)
set_target_properties(lexfolio_options PROPERTIES INTERFACE_CXX_EXTENSIONS OFF)
target_compile_options(lexfolio_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wnon-virtual-dtor>
  $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wshadow=local>
  $<$<BOOL:${LEXFOLIO_WERROR}>:-Werror>)
target_compile_definitions(lexfolio_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_DISABLE_DEPRECATED_UP_TO=0x060400
  LEXFOLIO_VERSION="${PROJECT_VERSION}")
if(LEXFOLIO_SANITIZE)
  target_compile_options(lexfolio_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(lexfolio_options INTERFACE -fsanitize=address,undefined)
endif()

if(LEXFOLIO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LEXFOLIO_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  target_compile_options(lexfolio_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(lexfolio_options INTERFACE -fsanitize=address,undefined)
endif()

# The C-ABI libraries export only what they mark.
function(lexfolio_c_library target)
  set_target_properties(${target} PROPERTIES
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# Bitness of the callers decides which library file name is loaded.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(LEXFOLIO_BITS 64)
else()
  set(LEXFOLIO_BITS 32)
endif()

# Each test gets its own settings, data and runtime folders, so no test touches the user's.
function(lexfolio_add_test name)
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  # SPEECHD_ADDRESS names a speech server that is not there: a test that reads aloud through the
  # machine's synthesiser hears silence instead of starting a speech server of its own, unless it
  # runs one itself.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${home}/run;TESSEL_PUBLIC_DOCUMENTS=${home}/public;LEXFOLIO_SOURCE_DIR=${CMAKE_SOURCE_DIR};SPEECHD_ADDRESS=unix_socket:${home}/run/no-speech-server;ASAN_OPTIONS=detect_leaks=0")
  file(MAKE_DIRECTORY ${home}/run)
  # What the test programs' start-up check looks for before they touch any settings.
  file(TOUCH ${home}/.lexfolio-test-home)
  file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
