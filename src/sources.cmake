# The core's sources, for the native build and the web build alike:
# everything above the terminal and the browser, the toolkit and the
# program's units (the answers without a screen, src/cli, are a library of
# their own in the native build).
file(GLOB_RECURSE KEMI_CORE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/text/*.cpp ${CMAKE_CURRENT_LIST_DIR}/rules/*.cpp ${CMAKE_CURRENT_LIST_DIR}/screen/*.cpp ${CMAKE_CURRENT_LIST_DIR}/pagedisp/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/msgbox/*.cpp ${CMAKE_CURRENT_LIST_DIR}/pages/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell/*.cpp)
