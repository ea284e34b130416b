# Shared build settings for the project's own targets.

# The simulation must replay identically from a recorded input: no contraction of a*b+c into
# fused multiply-adds, no fast-math, no tuning for the build machine's processor.
set(SKYHAND_DETERMINISM_FLAGS -ffp-contract=off -fno-fast-math)

set(SKYHAND_WARNING_FLAGS -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor
    -Wno-missing-field-initializers)

# skyhand_target_settings(<target>): warnings and determinism flags for code we own.
function(skyhand_target_settings target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_compile_options(${target} INTERFACE ${SKYHAND_DETERMINISM_FLAGS})
  else()
    target_compile_options(${target} PRIVATE ${SKYHAND_WARNING_FLAGS} ${SKYHAND_DETERMINISM_FLAGS})
  endif()
endfunction()

# skyhand_library(<name> SOURCES ... DEPS ...): a static library of one folder, with the
# repository root on its include path so includes read "platform/scene/GameObject.h".
function(skyhand_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  skyhand_target_settings(${name})
endfunction()

# skyhand_test(<name> SOURCES ... DEPS ... [LABELS ...] [SERIAL]): one GoogleTest executable, its
# cases registered with CTest one by one so failures name the case. SERIAL runs them while no other
# test runs: for cases that measure progress against the clock on a busy machine.
function(skyhand_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  skyhand_target_settings(${name})
  if(EMSCRIPTEN)
    # Under Node.js: the machine's own files (fixtures, assets, temporary folders) and the exit
    # status of main.
    target_link_options(${name} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  include(GoogleTest)
  set(_serial FALSE)
  if(ARG_SERIAL)
    set(_serial TRUE)
  endif()
  # NO_PRETTY_VALUES: a case is named by its name generator alone, never by the bytes of its value
  # (which carry heap addresses and change from build to build).
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    NO_PRETTY_VALUES
    PROPERTIES LABELS "${ARG_LABELS}" RUN_SERIAL ${_serial}
    DISCOVERY_TIMEOUT 60)
endfunction()
