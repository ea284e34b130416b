# The web navigation module: Recast, Detour and DetourCrowd built for WebAssembly, the npm package
# @recast-navigation/wasm (MIT), pinned by package.json and package-lock.json beside this file and
# installed into the build tree with `npm ci` when the navigation library builds. Nothing of it is
# kept in the repository.
set(_web_navigation_dir ${CMAKE_CURRENT_LIST_DIR})
set(_web_navigation_npm ${CMAKE_BINARY_DIR}/web-navigation)
# The module as one script with its WebAssembly inside, so it loads the same in node and a page.
set(SKYHAND_NAVIGATION_MODULE_JS
    ${_web_navigation_npm}/node_modules/@recast-navigation/wasm/dist/recast-navigation.wasm-compat.js
    CACHE INTERNAL "The web navigation module's script, to be served beside the page as recast-navigation.js")

find_program(SKYHAND_NPM npm REQUIRED)
add_custom_command(
  OUTPUT ${SKYHAND_NAVIGATION_MODULE_JS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_web_navigation_npm}
  COMMAND ${CMAKE_COMMAND} -E copy ${_web_navigation_dir}/package.json ${_web_navigation_dir}/package-lock.json
          ${_web_navigation_npm}
  COMMAND ${SKYHAND_NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
  COMMAND ${CMAKE_COMMAND} -E touch ${SKYHAND_NAVIGATION_MODULE_JS}
  DEPENDS ${_web_navigation_dir}/package.json ${_web_navigation_dir}/package-lock.json
  WORKING_DIRECTORY ${_web_navigation_npm}
  COMMENT "Fetching the web navigation module (npm ci)"
  VERBATIM)
add_custom_target(skyhand_web_navigation_npm DEPENDS ${SKYHAND_NAVIGATION_MODULE_JS})

configure_file(${_web_navigation_dir}/LoadNavigationModule.js.in ${_web_navigation_npm}/LoadNavigationModule.js @ONLY)

# Detour for code that reads a tile's layout (the bake checks' tests): the stand-in headers, whose
# calls the navigation library answers through the module.
if(NOT TARGET RecastNavigation::Detour)
  add_library(RecastNavigation::Detour INTERFACE IMPORTED GLOBAL)
  set_target_properties(RecastNavigation::Detour PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${_web_navigation_dir}/detour)
endif()

# skyhand_web_navigation_module(<target>): <target> is the navigation library; every program
# linking it gets the JS library of its calls and the loader that brings the module in first.
function(skyhand_web_navigation_module target)
  add_dependencies(${target} skyhand_web_navigation_npm)
  # Detour's headers, as far as the navigation sources use them, answered by the module.
  target_include_directories(${target} BEFORE PRIVATE ${_web_navigation_dir}/detour)
  target_link_options(${target} INTERFACE
    "SHELL:--js-library ${_web_navigation_dir}/NavigationModule.js"
    "SHELL:--pre-js ${_web_navigation_npm}/LoadNavigationModule.js")
  set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_DEPENDS
    ${_web_navigation_dir}/NavigationModule.js ${_web_navigation_npm}/LoadNavigationModule.js)
endfunction()
