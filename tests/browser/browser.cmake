# The web console's native parts and the browser tests. Included by the
# top-level CMakeLists.txt when the tests are built.

# The page's key and tap rules, which have no browser in them.
add_library(kemi_web_input STATIC ${CMAKE_SOURCE_DIR}/src/web/page_input.cpp)
target_link_libraries(kemi_web_input PUBLIC kemi_core)
target_sources(kemi_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/browser/web_input_test.cpp)
target_link_libraries(kemi_tests PRIVATE kemi_web_input)
