# The Qt and standard headers nearly every file includes, compiled once per target.
function(zv_precompile name)
  target_precompile_headers(${name} PRIVATE
    <QObject> <QString> <QStringList> <QVariant> <QVariantMap> <QList> <QHash> <QDateTime>
    <functional> <memory> <optional> <vector> ${ARGN})
endfunction()

# zv_library(NAME DIR [DEPS ...]): one static library per source folder. Sources are
# every .cpp/.h in the folder and its sub-folders, so adding a class needs no edit here.
function(zv_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  if(NOT sources MATCHES "\\.cpp")
    # A folder without sources yet still gives its dependants its headers and libraries.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  zv_precompile(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# zv_test(NAME DIR [LIBS ...] [DBUS]): one GoogleTest executable per library, run by CTest
# through tools/run-test, which gives it a private HOME and XDG directories.
function(zv_test name dir)
  cmake_parse_arguments(ARG "DBUS" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  if(NOT sources MATCHES "\\.cpp")
    return()
  endif()
  add_executable(${name} ${sources})
  zv_precompile(${name} <gtest/gtest.h>)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zv_test_support)
  add_dependencies(${name} zv_resources)
  set(runner ${CMAKE_SOURCE_DIR}/tools/run-test)
  if(ARG_DBUS)
    set(runner ${runner} --dbus)
  endif()
  add_test(NAME ${name} COMMAND ${runner} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()
