# Unity builds: each target compiles its sources in batches, one compiler run per batch, so the Qt
# and GoogleTest headers are parsed once per batch instead of once per file. Turn it off
# (-DZV_UNITY_BUILD=OFF) to check that every file compiles on its own.
option(ZV_UNITY_BUILD "Compile each target's sources in batches" ON)
set(CMAKE_UNITY_BUILD ${ZV_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
# Test files spend most of their compile time in the GoogleTest and Qt headers: larger batches.
set(ZV_TEST_UNITY_BATCH_SIZE 16)
# Line tables are enough for a test's backtrace; full debug information for every test object costs
# compile time and link time for nothing.
set(ZV_TEST_DEBUG_OPTIONS $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)

# The Qt and standard headers nearly every file includes. They are compiled once per kind of
# target, by a small host target, and every library or test of that kind reuses the result: a
# copy per target would cost a compile and some 150 MB each.
set(ZV_PCH_HEADERS <QObject> <QString> <QStringList> <QVariant> <QVariantMap> <QList> <QHash>
    <QDateTime> <functional> <memory> <optional> <vector>)

# zv_precompile(NAME KIND): KIND is "library" or "test". The host of a kind is made by the first
# target of that kind, in that target's folder. GCC refuses a precompiled header made with a macro
# its user lacks, or without one its user has that the headers read (_REENTRANT), so the host links
# only what every target of its kind links; -Winvalid-pch tells when a target does not match.
function(zv_precompile name kind)
  set(host zv_pch_${kind})
  if(NOT TARGET ${host})
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${host}.cpp "// Only compiles the shared headers.\n")
    if(kind STREQUAL "test")
      add_executable(${host} EXCLUDE_FROM_ALL ${CMAKE_CURRENT_BINARY_DIR}/${host}.cpp)
      set_target_properties(${host} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
      target_link_libraries(${host} PRIVATE zv_test_support Qt6::DBus PkgConfig::CANBERRA)
      target_precompile_headers(${host} PRIVATE ${ZV_PCH_HEADERS} <gtest/gtest.h>)
      target_compile_options(${host} PRIVATE ${ZV_TEST_DEBUG_OPTIONS})
    else()
      add_library(${host} STATIC EXCLUDE_FROM_ALL ${CMAKE_CURRENT_BINARY_DIR}/${host}.cpp)
      target_link_libraries(${host} PRIVATE Qt6::Gui Qt6::DBus PkgConfig::CANBERRA)
      target_precompile_headers(${host} PRIVATE ${ZV_PCH_HEADERS})
    endif()
  endif()
  target_precompile_headers(${name} REUSE_FROM ${host})
endfunction()

# zv_library(NAME DIR [SHARED] [DEPS ...]): one library per source folder, static unless SHARED.
# Sources are every .cpp/.h in the folder and its sub-folders, so adding a class needs no edit here.
# A library that the program and the widget plug-ins both use is SHARED, so that all of them meet
# one copy of its state (the clock a test or the host installs, the shared instances).
function(zv_library name dir)
  cmake_parse_arguments(ARG "SHARED" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  if(NOT sources MATCHES "\\.cpp")
    # A folder without sources yet still gives its dependants its headers and libraries.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  if(ARG_SHARED)
    add_library(${name} SHARED ${sources})
    # Beside the plug-ins' folder, as installed; the build tree's RPATH finds them there.
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/zonavia)
  else()
    add_library(${name} STATIC ${sources})
  endif()
  zv_precompile(${name} library)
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
  zv_precompile(${name} test)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    UNITY_BUILD_BATCH_SIZE ${ZV_TEST_UNITY_BATCH_SIZE})
  target_compile_options(${name} PRIVATE ${ZV_TEST_DEBUG_OPTIONS})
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
