# The web console's native parts and the browser tests. Included by the
# top-level CMakeLists.txt when the tests are built.

# The page's rules for keys and taps, what it is told of a chart file, and the Odds panel's answer, which have no browser
# in them.
add_library(kemi_web_rules STATIC ${CMAKE_SOURCE_DIR}/src/web/page_input.cpp
  ${CMAKE_SOURCE_DIR}/src/web/page_charts.cpp
  ${CMAKE_SOURCE_DIR}/src/web/page_view.cpp
  ${CMAKE_SOURCE_DIR}/src/web/odds_panel.cpp)
target_link_libraries(kemi_web_rules PUBLIC kemi_core)
target_sources(kemi_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/browser/web_input_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/browser/odds_panel_test.cpp)
target_link_libraries(kemi_tests PRIVATE kemi_web_rules)

# The program on the scripted console, printing its screens for the parity test.
add_executable(kemi_screens ${CMAKE_SOURCE_DIR}/tests/browser/screens.cpp)
target_link_libraries(kemi_screens PRIVATE kemi_test_support kemi_web_rules)
target_compile_definitions(kemi_screens PRIVATE KEMI_DATA_DIR="${CMAKE_SOURCE_DIR}/data")

# Each test file drives the built site (make web) in a browser of Debian's:
# chromium for most; webkit and firefox walk one journey in WebKitGTK and in
# Firefox ESR; serve reads the site's server without a browser, pack the
# site's packing and its bundle of the page's modules, and node_engines the
# npm pins. A file is skipped when the site, its browser or the node modules
# (npm ci) are not there. The kemi they start reads its configuration from a
# folder of the build's that holds none (no chart file).
file(GLOB KEMI_BROWSER_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/browser/*.test.mjs)
find_program(KEMI_NODE node)
if(KEMI_NODE)
  foreach(script ${KEMI_BROWSER_TESTS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME browser.${name} COMMAND ${KEMI_NODE} ${script})
    set_tests_properties(browser.${name} PROPERTIES
      LABELS browser TIMEOUT 180 SKIP_RETURN_CODE 77
      ENVIRONMENT "KEMI_SCREENS=$<TARGET_FILE:kemi_screens>;KEMI_PROGRAM=$<TARGET_FILE:kemi>;KEMI_ARTEFACTS=${CMAKE_BINARY_DIR}/browser-artefacts;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/browser-artefacts/no-config")
  endforeach()
endif()
