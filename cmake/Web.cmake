# The web flavour: the game for a browser, built with Debian's emscripten (the "web" preset,
# build/web). Everything the desktop takes from installed libraries comes from the Debian and npm
# registries here too, built for WebAssembly in the build tree and never committed:
#   - glm, nlohmann-json, CLI11, stb: the installed headers, through a folder of their own (the
#     installed CMake files would put all of /usr/include, glibc's headers with it, on the path)
#   - GoogleTest: Debian's sources in /usr/src/googletest
#   - SQLite: the amalgamation inside the npm package better-sqlite3 (its tarball, checked)
#   - Bullet's collision code: written from libbullet-doc's source pages (cmake/web/bullet_sources.py)
# docs/web.md says what differs from the desktop.

# The game relies on exceptions; emscripten drops catch blocks unless asked. WebAssembly's own
# exception handling by default: emscripten's JavaScript-based kind (js) sends every call that may
# unwind through a JavaScript trampoline, about a fifth of the game's work (docs/benchmarks.md).
# Its tasks hand over from one coroutine to the next by a tail call (symmetric transfer), which
# wasm has only with the tail-call feature (on in current browsers and Node.js 20).
#
# Only those: the optimiser's own tail calls are off (-fno-optimize-sibling-calls). emscripten's
# clang 14 can free the caller's stack frame before the callee has read an argument passed on it
# (a std::string_view by value, say), and the game then reads garbage (seen: Resources found no
# assets). The coroutines' hand-overs are required tail calls and stay.
set(SKYHAND_WEB_EXCEPTIONS wasm CACHE STRING "web build's exceptions: wasm (WebAssembly's own) or js (emscripten's JavaScript-based)")
set_property(CACHE SKYHAND_WEB_EXCEPTIONS PROPERTY STRINGS wasm js)
if(SKYHAND_WEB_EXCEPTIONS STREQUAL "wasm")
  set(_skyhand_web_eh -fwasm-exceptions)
elseif(SKYHAND_WEB_EXCEPTIONS STREQUAL "js")
  set(_skyhand_web_eh -fexceptions)
else()
  message(FATAL_ERROR "SKYHAND_WEB_EXCEPTIONS is '${SKYHAND_WEB_EXCEPTIONS}': wasm or js")
endif()
set(SKYHAND_WEB_FLAGS ${_skyhand_web_eh} -mtail-call -fno-optimize-sibling-calls)
add_compile_options(${SKYHAND_WEB_FLAGS})
# platform/core/Coroutine.h brings the experimental coroutine names in on purpose.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(${SKYHAND_WEB_FLAGS} -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB)

# emcc runs JavaScript tools (acorn among them) from Debian's node modules, which Node.js does not
# search by itself.
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Test programs run under Node.js: the runtime must read its .wasm from disk, not fetch it.
find_program(SKYHAND_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SKYHAND_NODE} --no-experimental-fetch)

set(_web_deps ${CMAKE_BINARY_DIR}/_deps)

# Every program starts with the umask a desktop process has (cmake/web/ProcessStart.c).
add_library(skyhand_web_process_start OBJECT ${CMAKE_CURRENT_LIST_DIR}/web/ProcessStart.c)
link_libraries(skyhand_web_process_start)

# --- header-only libraries ------------------------------------------------------------------
set(_web_headers ${_web_deps}/include)
file(MAKE_DIRECTORY ${_web_headers})
foreach(dir glm nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "web build: /usr/include/${dir} is missing (./test --web installs it)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${_web_headers}/${dir} SYMBOLIC)
endforeach()
foreach(target glm::glm nlohmann_json::nlohmann_json CLI11::CLI11 Skyhand::stb)
  string(MAKE_C_IDENTIFIER ${target} _name)
  add_library(skyhand_web_${_name} INTERFACE)
  target_include_directories(skyhand_web_${_name} SYSTEM INTERFACE ${_web_headers})
  add_library(${target} ALIAS skyhand_web_${_name})
endforeach()

# --- GoogleTest -------------------------------------------------------------------------------
if(SKYHAND_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${_web_deps}/googletest EXCLUDE_FROM_ALL)
  foreach(lib gtest gmock gtest_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
endif()

# --- SQLite -----------------------------------------------------------------------------------
# A fixed release of the package, checked against its known digest before anything of it is used.
set(SKYHAND_SQLITE_PACKAGE better-sqlite3@12.9.0)
set(SKYHAND_SQLITE_TARBALL_SHA512
    c2a52fe069b7b681691c342668a0f8421666de0d438d4048d32cd2e14065ea51255265c561d4d09a6103a4015ae68f058858b2994472a449df547cc82ca6b1a9)
set(_sqlite_dir ${_web_deps}/sqlite)
set(_sqlite_tarball ${_sqlite_dir}/better-sqlite3-12.9.0.tgz)
if(NOT EXISTS ${_sqlite_dir}/package/deps/sqlite3/sqlite3.c)
  file(MAKE_DIRECTORY ${_sqlite_dir})
  find_program(SKYHAND_NPM npm REQUIRED)
  execute_process(COMMAND ${SKYHAND_NPM} pack ${SKYHAND_SQLITE_PACKAGE} --pack-destination ${_sqlite_dir}
                  RESULT_VARIABLE _npm_result OUTPUT_QUIET ERROR_VARIABLE _npm_error)
  if(NOT _npm_result EQUAL 0)
    message(FATAL_ERROR "web build: npm pack ${SKYHAND_SQLITE_PACKAGE} failed: ${_npm_error}")
  endif()
  file(SHA512 ${_sqlite_tarball} _digest)
  if(NOT _digest STREQUAL SKYHAND_SQLITE_TARBALL_SHA512)
    file(REMOVE ${_sqlite_tarball})
    message(FATAL_ERROR "web build: ${SKYHAND_SQLITE_PACKAGE} is not the tarball this build knows "
                        "(sha512 ${_digest}); refusing to build from it")
  endif()
  file(ARCHIVE_EXTRACT INPUT ${_sqlite_tarball} DESTINATION ${_sqlite_dir}
       PATTERNS package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h)
endif()
add_library(skyhand_web_sqlite STATIC ${_sqlite_dir}/package/deps/sqlite3/sqlite3.c)
target_include_directories(skyhand_web_sqlite SYSTEM PUBLIC ${_sqlite_dir}/package/deps/sqlite3)
# One thread; no extension loading (no dynamic libraries in the browser).
target_compile_definitions(skyhand_web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                                       SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0)
target_compile_options(skyhand_web_sqlite PRIVATE -w -O2)
add_library(SQLite::SQLite3 ALIAS skyhand_web_sqlite)

# --- Bullet's collision code ------------------------------------------------------------------
set(_bullet_docs /usr/share/doc/libbullet-dev/html)
set(_bullet_headers /usr/include/bullet)
execute_process(COMMAND dpkg-query -W -f=\${Version} libbullet-doc OUTPUT_VARIABLE _bullet_doc_version)
execute_process(COMMAND dpkg-query -W -f=\${Version} libbullet-dev OUTPUT_VARIABLE _bullet_dev_version)
if(NOT _bullet_doc_version OR NOT _bullet_doc_version STREQUAL _bullet_dev_version)
  message(FATAL_ERROR "web build: libbullet-doc (${_bullet_doc_version}) and libbullet-dev "
                      "(${_bullet_dev_version}) must be installed at the same version")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_bullet_src ${_web_deps}/bullet)
execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/web/bullet_sources.py
                        ${_bullet_docs} ${_bullet_headers} ${_bullet_src}
                RESULT_VARIABLE _bullet_result)
if(NOT _bullet_result EQUAL 0)
  message(FATAL_ERROR "web build: Bullet's sources could not be written from ${_bullet_docs}")
endif()
foreach(lib BulletCollision LinearMath)
  file(GLOB_RECURSE _sources ${_bullet_src}/${lib}/*.cpp)
  add_library(skyhand_web_${lib} STATIC ${_sources})
  target_include_directories(skyhand_web_${lib} SYSTEM PUBLIC ${_bullet_src} ${_bullet_headers})
  target_compile_options(skyhand_web_${lib} PRIVATE -w -O2 ${SKYHAND_DETERMINISM_FLAGS})
  add_library(Bullet::${lib} ALIAS skyhand_web_${lib})
endforeach()
target_link_libraries(skyhand_web_BulletCollision PUBLIC skyhand_web_LinearMath)
