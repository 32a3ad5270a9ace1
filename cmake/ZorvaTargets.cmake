# Declarative helpers: a module's CMakeLists.txt is one call and a source list.
#
#   zg_add_library(<name> SOURCES ... [PUBLIC_LINK ...] [PRIVATE_LINK ...] [QT_PCH])
#   zg_add_program(<name> SOURCES ... [LINK ...])
#   zg_add_gtest(<name> SOURCES ... [LINK ...] [QTEST] [GUI | WIDGETS | NO_APP | DETACHED_TASKS])

# C++17 and the warning flags, carried by every target of ours.
add_library(zg_options INTERFACE)
target_compile_features(zg_options INTERFACE cxx_std_17)
target_compile_options(zg_options INTERFACE -Wall -Wextra)
target_compile_definitions(zg_options INTERFACE SPDLOG_ACTIVE_LEVEL=SPDLOG_LEVEL_INFO)

set(ZG_QT_PCH_HEADERS
    <QtCore/QObject>
    <QtCore/QString>
    <QtCore/QByteArray>
    <QtCore/QList>
    <QtCore/QVariant>
    <QtCore/QDir>
    <QtCore/QFileInfo>
    <memory>
    <functional>
    <string>
    <vector>)

function(zg_add_library name)
    cmake_parse_arguments(arg "QT_PCH" "" "SOURCES;PUBLIC_LINK;PRIVATE_LINK" ${ARGN})
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC zg_options ${arg_PUBLIC_LINK} PRIVATE ${arg_PRIVATE_LINK})
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    if(arg_QT_PCH)
        target_precompile_headers(${name} PRIVATE ${ZG_QT_PCH_HEADERS})
    endif()
endfunction()

function(zg_add_program name)
    cmake_parse_arguments(arg "" "" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE zg_options ${arg_LINK})
endfunction()

# One GoogleTest binary per module. Every test case runs through cmake/isolated-run, which
# gives it a fresh HOME, XDG folders, machine root and runtime folder, and the offscreen
# Qt platform. CTest names carry the module prefix: "platform.RegistryKey.RoundTrips".
function(zg_add_gtest name)
    cmake_parse_arguments(arg "QTEST;GUI;WIDGETS;NO_APP;DETACHED_TASKS" "" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${arg_SOURCES})
    if(arg_NO_APP)
        set(main zg_testmain_noapp)
    elseif(arg_DETACHED_TASKS)
        set(main zg_testmain_tasks)
    elseif(arg_WIDGETS)
        set(main zg_testmain_widgets)
    elseif(arg_GUI)
        set(main zg_testmain_gui)
    else()
        set(main zg_testmain_core)
    endif()
    target_link_libraries(${name} PRIVATE zg_options ${main} ${arg_LINK})
    if(arg_QTEST)
        target_link_libraries(${name} PRIVATE Qt5::Test)
    endif()
    set_target_properties(${name} PROPERTIES
        CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/cmake/isolated-run")
    string(REGEX REPLACE "_tests$" "" prefix ${name})
    gtest_discover_tests(${name}
        TEST_PREFIX "${prefix}."
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 30
        PROPERTIES TIMEOUT 120)
endfunction()

include(GoogleTest)
