# The folders' dependency picture, from CMake's own graph of the targets (--graphviz), and the
# check that every dependency between folders and between libraries runs one way.
#
#   cmake -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch dir> -P tools/architecture/Dependencies.cmake
#       configures the project into WORK_DIR with --graphviz, fails when a folder or library
#       depends on itself through others, and fails when docs/architecture/dependencies.dot is
#       not the picture of today's CMake files;
#   ... -DUPDATE=ON -P tools/architecture/Dependencies.cmake
#       writes the picture into docs/architecture/ (and its .svg when Graphviz's dot is there).
#
# A folder is the top directory of the CMakeLists.txt that declares a target; tests/ and bench/
# are left out, and so are targets from outside the project.

cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
endif()
if(NOT WORK_DIR)
  set(WORK_DIR "${SOURCE_DIR}/build/architecture")
endif()
set(picture "${SOURCE_DIR}/docs/architecture/dependencies.dot")
set(update_command "cmake -DUPDATE=ON -P tools/architecture/Dependencies.cmake")

# --- the target graph ----------------------------------------------------------------------------
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/config")
file(WRITE "${WORK_DIR}/config/CMakeGraphVizOptions.cmake"
     "set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}/config" -G Ninja
          -DSKYHAND_BUILD_TESTS=OFF -DSKYHAND_BUILD_BENCH=OFF -DSKYHAND_FUZZ=OFF -DSKYHAND_DESKTOP=ON
          "--graphviz=${WORK_DIR}/targets.dot"
  RESULT_VARIABLE configured OUTPUT_QUIET ERROR_VARIABLE configure_errors)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring for the dependency graph failed:\n${configure_errors}")
endif()

file(STRINGS "${WORK_DIR}/targets.dot" node_lines REGEX "^ *\"node[0-9]+\" \\[ label = \"[^\"]+\"")
set(configured_targets "")
foreach(line IN LISTS node_lines)
  string(REGEX REPLACE ".*label = \"([^\"]+)\".*" "\\1" name "${line}")
  list(APPEND configured_targets "${name}")
endforeach()

# --- which folder declares which target ----------------------------------------------------------
file(GLOB_RECURSE lists RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*/CMakeLists.txt")
set(folders "")
set(programs "")
foreach(list IN LISTS lists)
  string(REGEX MATCH "^[^/]+" folder "${list}")
  if(folder MATCHES "^(build|tests|bench|\\..*)$")
    continue()
  endif()
  if(folder STREQUAL "tools")
    # Each tool is a program of its own: tools/validate, tools/checks, ...
    string(REGEX MATCH "^tools/[^/]+" folder "${list}")
  endif()
  file(READ "${SOURCE_DIR}/${list}" text)
  string(REGEX MATCHALL "(skyhand_library|add_library|add_executable)\\([A-Za-z0-9_]+" declared "${text}")
  foreach(declaration IN LISTS declared)
    string(REGEX REPLACE ".*\\(" "" target "${declaration}")
    if(NOT target IN_LIST configured_targets)
      continue()  # not part of this configuration (the fuzz target needs clang)
    endif()
    if(declaration MATCHES "^add_executable")
      # A program is its own box, so a folder's library and the program that links more than it
      # (app/ holds both) do not read as one folder depending on itself.
      set("folder_of_${target}" "${target}")
      list(APPEND programs "${target}")
      list(APPEND folders "${target}")
    else()
      set("folder_of_${target}" "${folder}")
      list(APPEND folders "${folder}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders)

# --- edges between our libraries and between our folders ------------------------------------------
file(STRINGS "${WORK_DIR}/targets.dot" edge_lines REGEX "// [^ ]+ -> [^ ]+$")
set(targets "")
set(folder_edges "")
foreach(line IN LISTS edge_lines)
  string(REGEX REPLACE ".*// ([^ ]+) -> ([^ ]+)$" "\\1;\\2" pair "${line}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  if(NOT DEFINED "folder_of_${from}" OR NOT DEFINED "folder_of_${to}")
    continue()
  endif()
  list(APPEND targets "${from}" "${to}")
  list(APPEND "uses_${from}" "${to}")
  set(a "${folder_of_${from}}")
  set(b "${folder_of_${to}}")
  if(NOT a STREQUAL b)
    list(APPEND folder_edges "${a}>${b}")
    list(APPEND "uses_folder_${a}" "${b}")
  endif()
endforeach()
list(REMOVE_DUPLICATES targets)
list(REMOVE_DUPLICATES folder_edges)
list(SORT folder_edges)

# Fails naming the first node that reaches itself: `prefix` names the adjacency lists.
function(fail_on_cycle kind prefix nodes)
  foreach(start IN LISTS nodes)
    set(seen "")
    set(frontier ${${prefix}${start}})
    while(frontier)
      list(POP_FRONT frontier next)
      if(next STREQUAL start)
        message(FATAL_ERROR "the ${kind} '${start}' depends on itself through others: "
                            "a dependency runs both ways. Make it one-way (see docs/architecture.md).")
      endif()
      if(NOT next IN_LIST seen)
        list(APPEND seen "${next}")
        list(APPEND frontier ${${prefix}${next}})
      endif()
    endwhile()
  endforeach()
endfunction()
foreach(t IN LISTS targets)
  if(DEFINED "uses_${t}")
    list(REMOVE_DUPLICATES "uses_${t}")
  endif()
endforeach()
fail_on_cycle("library" "uses_" "${targets}")
fail_on_cycle("folder" "uses_folder_" "${folders}")

# --- the picture ------------------------------------------------------------------------------------
set(dot "// Generated by ${update_command}; do not edit.\n")
string(APPEND dot "// Each folder of the project (boxes; programs as ellipses) and what its CMake targets link to.\n")
string(APPEND dot "digraph folders {\n  rankdir = BT;\n  node [shape = box, fontname = \"sans-serif\"];\n")
foreach(folder IN LISTS folders)
  if(folder IN_LIST programs)
    string(APPEND dot "  \"${folder}\" [shape = ellipse];\n")
  else()
    string(APPEND dot "  \"${folder}/\";\n")
  endif()
endforeach()
foreach(edge IN LISTS folder_edges)
  string(REPLACE ">" ";" ends "${edge}")
  set(names "")
  foreach(end IN LISTS ends)
    if(end IN_LIST programs)
      list(APPEND names "\"${end}\"")
    else()
      list(APPEND names "\"${end}/\"")
    endif()
  endforeach()
  list(JOIN names " -> " arrow)
  string(APPEND dot "  ${arrow};\n")
endforeach()
string(APPEND dot "}\n")
file(WRITE "${WORK_DIR}/dependencies.dot" "${dot}")

if(UPDATE)
  file(MAKE_DIRECTORY "${SOURCE_DIR}/docs/architecture")
  file(WRITE "${picture}" "${dot}")
  find_program(DOT_PROGRAM dot)
  if(DOT_PROGRAM)
    execute_process(COMMAND "${DOT_PROGRAM}" -Tsvg "${picture}" -o "${SOURCE_DIR}/docs/architecture/dependencies.svg"
                    RESULT_VARIABLE rendered)
    if(NOT rendered EQUAL 0)
      message(FATAL_ERROR "dot could not render ${picture}")
    endif()
  else()
    message(WARNING "Graphviz's dot is not installed: docs/architecture/dependencies.svg was not redrawn "
                    "(apt-get install graphviz, then run this again)")
  endif()
  message(STATUS "wrote ${picture}")
else()
  if(NOT EXISTS "${picture}")
    message(FATAL_ERROR "${picture} is missing; make it with: ${update_command}")
  endif()
  file(READ "${picture}" committed)
  if(NOT committed STREQUAL dot)
    message(FATAL_ERROR "docs/architecture/dependencies.dot is not the picture of today's CMake files "
                        "(a folder or a dependency between folders was added or removed). Redraw it with\n"
                        "    ${update_command}\nand commit docs/architecture/. Today's picture:\n${dot}")
  endif()
endif()
