# The settings every target of the project builds with, and the one way a
# test is registered.

# Standard C++20, never a compiler's dialect of it, for every target: the
# default of each target's own properties, so no flag is set globally.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Warnings, and the sanitizers when LUMBREL_SANITIZE is on: linked PRIVATE by
# every target, so nothing is set globally. The sanitizers' link options
# reach every executable that links a sanitized library.
add_library(lumbrel_settings INTERFACE)
add_library(Lumbrel::Settings ALIAS lumbrel_settings)
# Partly filled aggregates are how the test tables are written.
target_compile_options(lumbrel_settings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wshadow -Wno-missing-field-initializers)
if(LUMBREL_SANITIZE)
  set(lumbrel_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
  target_compile_options(lumbrel_settings INTERFACE ${lumbrel_sanitizers} -fno-omit-frame-pointer)
  target_link_options(lumbrel_settings INTERFACE ${lumbrel_sanitizers})
endif()

# The tag library's own code, linked PRIVATE by its three targets: under
# fuzzing it reports the paths it takes, and every program that links it
# gets the runtime those reports need, sanitizers or not.
add_library(lumbrel_library_code INTERFACE)
add_library(Lumbrel::LibraryCode ALIAS lumbrel_library_code)
if(LUMBREL_BUILD_FUZZERS)
  target_compile_options(lumbrel_library_code INTERFACE -fsanitize=fuzzer-no-link)
  target_link_options(lumbrel_library_code INTERFACE -fsanitize=fuzzer-no-link)
endif()

# lumbrel_add_tag_library(<name> <source>...): one layer of the tag library,
# a static library Lumbrel::<name> whose headers are included from the
# project's root ("tag/format/Fields.h"), built as the library's own code.
function(lumbrel_add_tag_library name)
  add_library(${name} STATIC ${ARGN})
  add_library(Lumbrel::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE Lumbrel::Settings Lumbrel::LibraryCode)
endfunction()

# lumbrel_add_test(<name>
#   [SOURCES <file>...] [LIBRARIES <target>...]  build an executable <name>
#   [GTEST]        one CTest entry per GoogleTest case, instead of one in all
#   [QT]           a Qt Test program: moc, and the offscreen platform
#   [COMMAND <command> <arg>...]  what runs, when it is not the executable
#   [ENVIRONMENT <var=value>...] [LABELS <label>...] [TIMEOUT <seconds>]
#   [PROPERTIES <property> <value>...])
function(lumbrel_add_test name)
  cmake_parse_arguments(ARG "GTEST;QT" "TIMEOUT"
    "SOURCES;LIBRARIES;COMMAND;ENVIRONMENT;LABELS;PROPERTIES" ${ARGN})
  if(ARG_SOURCES)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} Lumbrel::Settings)
  endif()
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    list(APPEND ARG_ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 1500)  # CTest's own default
  endif()

  if(ARG_GTEST)
    gtest_discover_tests(${name}
      PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${ARG_ENVIRONMENT}" LABELS "${ARG_LABELS}"
                 ${ARG_PROPERTIES}
      DISCOVERY_TIMEOUT 60)
    return()
  endif()
  if(NOT ARG_COMMAND)
    set(ARG_COMMAND ${name})
  endif()
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${ARG_ENVIRONMENT}" LABELS "${ARG_LABELS}" ${ARG_PROPERTIES})
endfunction()
