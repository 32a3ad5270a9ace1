# Declarative helpers: a module's CMakeLists.txt is one call and a source list.
#
#   zg_add_library(<name> SOURCES ... [PUBLIC_LINK ...] [PRIVATE_LINK ...])
#   zg_add_program(<name> SOURCES ... [LINK ...] [INSTALL])
#   zg_add_gtest(<name> SOURCES ... [LINK ...] [QTEST] [GUI | WIDGETS | NO_APP | DETACHED_TASKS]
#                [COST <seconds>] [RESOURCE_LOCK <name>] [ENVIRONMENT NAME=value ...])
#   zg_add_version_note(<target> [VERSION a.b.c.d])
#   zg_embed_resource(<target> <symbol> <file>)
#   zg_embed_generated_resource(<target> <symbol> <built file>)
#   zg_install_library(<shared library target>)
#   zg_install_program(<program target>)
#
# Every program and test binary finds the shipped settings (share/environments.json) beside
# itself in the build tree. An INSTALL program also gets the portable-installation marker
# "PortableInit" and the "aria2c" link beside it, as the installed tree has them, and is installed
# into bin/ with the shared libraries in lib/ and the settings in share/zorvagames/. A program that
# the client starts from its own folder, without those markers, is installed with
# zg_install_program.

include(GNUInstallDirs)

# C++17 and the warning flags, carried by every target of ours.
add_library(zg_options INTERFACE)
target_compile_features(zg_options INTERFACE cxx_std_17)
target_compile_options(zg_options INTERFACE -Wall -Wextra)
target_compile_definitions(zg_options INTERFACE SPDLOG_ACTIVE_LEVEL=SPDLOG_LEVEL_INFO)

# Compile time. Each target of ours compiles its C++ sources in unity batches (a module whose
# sources cannot share one translation unit sets UNITY_BUILD OFF after its zg_add_* call) and
# force-includes precompiled headers: the standard library's and those of the outside libraries
# it uses (ZG_PCH_HEADERS_<library>, found through its links). Targets that use the same set of those
# libraries share one precompiled header, built once by a target "zg_pch_<set>".
set(ZG_PCH_HEADERS_std
    <algorithm> <atomic> <chrono> <cstdint> <functional> <map> <memory> <mutex> <optional>
    <set> <string> <thread> <utility> <vector>)
set(ZG_PCH_HEADERS_Qt5::Core
    <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QDateTime> <QtCore/QDir>
    <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QJsonArray> <QtCore/QJsonDocument>
    <QtCore/QJsonObject> <QtCore/QList> <QtCore/QObject> <QtCore/QProcess> <QtCore/QString>
    <QtCore/QStringList> <QtCore/QTimer> <QtCore/QUrl> <QtCore/QVariant>)
set(ZG_PCH_HEADERS_Qt5::Widgets <QtWidgets/QApplication> <QtWidgets/QWidget>)
set(ZG_PCH_HEADERS_spdlog::spdlog <spdlog/spdlog.h>)
set(ZG_PCH_HEADERS_nlohmann_json::nlohmann_json <nlohmann/json.hpp>)
set(ZG_PCH_HEADERS_GTest::gtest <gtest/gtest.h>)
set(ZG_PCH_HEADERS_GTest::gmock <gmock/gmock.h>)
set(ZG_PCH_LIBRARIES Qt5::Core Qt5::Widgets spdlog::spdlog
    nlohmann_json::nlohmann_json GTest::gtest GTest::gmock)

# Sixteen sources per unity batch, not CMake's eight: a batch parses its headers and instantiates
# and optimises its templates once, so the targets of more than one batch compile for a fifth less
# CPU time (their batches, measured without ccache: 999 CPU-s in batches of eight, 797 s in
# batches of sixteen). The targets of ZG_UNITY_BATCH_8 keep eight: two of their sources within
# sixteen of each other define the same file-local name.
set(ZG_UNITY_BATCH_SIZE 16)
set(ZG_UNITY_BATCH_8
    appdownload guidialog_notification guidialog_tests guisettings mygamewidget_scene tolv_form
    tolv_login tolv_login_tests tolv_pay tolvimpl_tests util_tests)

function(zg_compile_fast target)
    set(batch ${ZG_UNITY_BATCH_SIZE})
    if(target IN_LIST ZG_UNITY_BATCH_8)
        set(batch 8)
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    # Qt's generated resource sources all define the same file-local names.
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "/qrc_[^/]*\\.cpp$")
    if(sources)
        set_source_files_properties(${sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    set_property(GLOBAL APPEND PROPERTY ZG_PCH_TARGETS ${target})
endfunction()

# The libraries of ZG_PCH_LIBRARIES whose headers `target` sees: those it links and those that
# reach it through the PUBLIC or INTERFACE links of what it links.
function(zg_pch_libraries target out)
    set(seen)
    set(used)
    get_target_property(queue ${target} LINK_LIBRARIES)
    while(queue)
        list(POP_FRONT queue item)
        # A static library's private links reach its users as $<LINK_ONLY:...>: not their headers.
        if(NOT TARGET "${item}" OR item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
            set(item ${aliased})
        endif()
        if(item IN_LIST ZG_PCH_LIBRARIES)
            list(APPEND used ${item})
        endif()
        get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
        if(next)
            list(APPEND queue ${next})
        endif()
    endwhile()
    set(libraries)
    foreach(library IN LISTS ZG_PCH_LIBRARIES)
        if(library IN_LIST used)
            list(APPEND libraries ${library})
        endif()
    endforeach()
    set(${out} ${libraries} PARENT_SCOPE)
endfunction()

# Whether any of `files` declares a class for moc.
function(zg_declares_moc_class out)
    foreach(file IN LISTS ARGN)
        if(EXISTS "${file}")
            file(STRINGS "${file}" found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
            if(found)
                set(${out} ON PARENT_SCOPE)
                return()
            endif()
        endif()
    endforeach()
    set(${out} OFF PARENT_SCOPE)
endfunction()

# Automoc costs a step and an object compiled with the precompiled header per target, even when
# it finds nothing. A target none of whose files declares a class for moc runs no automoc; one
# whose headers declare none (only its sources, which include their ".moc") compiles the empty
# collection of header mocs without the precompiled header. Automoc scans a source's headers of
# the same base name too.
function(zg_trim_automoc target)
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
        return()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(headers)
    set(others)
    foreach(source IN LISTS sources)
        if(NOT IS_ABSOLUTE "${source}")
            set(source "${dir}/${source}")
        endif()
        if(source MATCHES "\\.(h|hpp)$")
            list(APPEND headers "${source}")
        elseif(source MATCHES "^(.*)\\.(cpp|cc)$")
            list(APPEND others "${source}")
            list(APPEND headers "${CMAKE_MATCH_1}.h" "${CMAKE_MATCH_1}.hpp")
        endif()
    endforeach()
    zg_declares_moc_class(in_headers ${headers})
    if(in_headers)
        return()
    endif()
    zg_declares_moc_class(in_sources ${others})
    if(NOT in_sources)
        set_target_properties(${target} PROPERTIES AUTOMOC OFF)
        return()
    endif()
    get_target_property(build_dir ${target} BINARY_DIR)
    set_source_files_properties("${build_dir}/${target}_autogen/mocs_compilation.cpp"
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Run once all targets exist: gives every target of zg_compile_fast the precompiled header of its
# set of libraries, shared through the target zg_pch_<set>. Position-independent code is part of
# the set: GCC refuses a header precompiled with other code-generation options. A target with C
# sources precompiles its own (C++ only: a shared one cannot serve C).
function(zg_precompile_all)
    get_property(targets GLOBAL PROPERTY ZG_PCH_TARGETS)
    foreach(target IN LISTS targets)
        zg_trim_automoc(${target})
        get_target_property(sources ${target} SOURCES)
        if(NOT sources MATCHES "\\.(cpp|cc)(;|$)")
            continue()
        endif()
        zg_pch_libraries(${target} libraries)
        set(headers ${ZG_PCH_HEADERS_std})
        foreach(library IN LISTS libraries)
            list(APPEND headers ${ZG_PCH_HEADERS_${library}})
        endforeach()
        if(sources MATCHES "\\.c(;|$)")
            list(TRANSFORM headers REPLACE "^(.*)>$" "$<$<COMPILE_LANGUAGE:CXX>:\\1$<ANGLE-R>>")
            target_precompile_headers(${target} PRIVATE ${headers})
            continue()
        endif()
        # Qt makes every user position-independent.
        get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
        if(pic OR "Qt5::Core" IN_LIST libraries)
            set(pic ON)
            set(holder zg_pch)
        else()
            set(pic OFF)
            set(holder zg_pch_pie)
        endif()
        foreach(library IN LISTS libraries)
            string(REGEX REPLACE "^.*::" "_" short ${library})
            string(APPEND holder ${short})
        endforeach()
        get_target_property(unoptimised ${target} ZG_UNOPTIMISED)
        if(unoptimised)
            string(APPEND holder _O0)
        endif()
        if(NOT TARGET ${holder})
            set(source "${PROJECT_BINARY_DIR}/pch/${holder}.cpp")
            file(CONFIGURE OUTPUT "${source}" CONTENT "// Holds the precompiled header ${holder}.\n")
            add_library(${holder} OBJECT "${source}")
            target_link_libraries(${holder} PRIVATE zg_options ${libraries})
            set_target_properties(${holder} PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ${pic})
            if(unoptimised)
                target_compile_options(${holder} PRIVATE $<$<CONFIG:Release>:-O0>)
            endif()
            target_precompile_headers(${holder} PRIVATE ${headers})
        endif()
        target_precompile_headers(${target} REUSE_FROM ${holder})
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL zg_precompile_all)

function(zg_add_library name)
    cmake_parse_arguments(arg "" "" "SOURCES;PUBLIC_LINK;PRIVATE_LINK" ${ARGN})
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC zg_options ${arg_PUBLIC_LINK} PRIVATE ${arg_PRIVATE_LINK})
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    zg_compile_fast(${name})
endfunction()

set(ZG_SHIPPED_SETTINGS "${PROJECT_SOURCE_DIR}/share/environments.json")
find_program(ZG_ARIA2C aria2c REQUIRED)

# Makes the file `name` in the calling directory's build folder with the custom command given in
# ARGN (once per folder) and lets `target` depend on it.
function(zg_make_beside target name)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/${name}")
    file(RELATIVE_PATH relative "${PROJECT_BINARY_DIR}" "${output}")
    string(MAKE_C_IDENTIFIER "zg_beside_${relative}" step)
    if(NOT TARGET ${step})
        add_custom_command(OUTPUT "${output}" ${ARGN} VERBATIM)
        add_custom_target(${step} DEPENDS "${output}")
    endif()
    add_dependencies(${target} ${step})
endfunction()

function(zg_place_settings target)
    zg_make_beside(${target} environments.json
        COMMAND ${CMAKE_COMMAND} -E copy "${ZG_SHIPPED_SETTINGS}"
                "${CMAKE_CURRENT_BINARY_DIR}/environments.json"
        DEPENDS "${ZG_SHIPPED_SETTINGS}")
endfunction()

function(zg_add_program name)
    cmake_parse_arguments(arg "INSTALL" "" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE zg_options ${arg_LINK})
    zg_compile_fast(${name})
    zg_place_settings(${name})
    if(arg_INSTALL)
        zg_make_beside(${name} PortableInit
            COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/share/PortableInit"
                    "${CMAKE_CURRENT_BINARY_DIR}/PortableInit"
            DEPENDS "${PROJECT_SOURCE_DIR}/share/PortableInit")
        zg_make_beside(${name} aria2c
            COMMAND ${CMAKE_COMMAND} -E create_symlink "${ZG_ARIA2C}"
                    "${CMAKE_CURRENT_BINARY_DIR}/aria2c")
        zg_install_program(${name})
    endif()
endfunction()

# Installs a program into the installed tree's program folder, finding the tree's libraries.
function(zg_install_program name)
    set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set_property(GLOBAL APPEND PROPERTY ZG_INSTALLED_TARGETS ${name})
endfunction()

function(zg_install_library name)
    install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    set_property(GLOBAL APPEND PROPERTY ZG_INSTALLED_TARGETS ${name})
endfunction()

# The installed tree's shared files: the settings, the launcher's desktop entry (its program path
# is the prefix given to `cmake --install`), the portable marker and the aria2c link.
install(FILES "${ZG_SHIPPED_SETTINGS}" DESTINATION ${CMAKE_INSTALL_DATADIR}/zorvagames)
install(CODE "
    set(ZG_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(ZG_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    set(ZG_ARIA2C \"${ZG_ARIA2C}\")
    set(ZG_DESKTOP_ENTRY \"${PROJECT_SOURCE_DIR}/share/applications/Orlimar.ZorvaGames.desktop.in\")
    set(ZG_PORTABLE_INIT \"${PROJECT_SOURCE_DIR}/share/PortableInit\")")
install(SCRIPT "${CMAKE_CURRENT_LIST_DIR}/InstallShared.cmake")

# One GoogleTest binary per module. Every test case runs through cmake/isolated-run, which
# gives it a fresh HOME, XDG folders, machine root and runtime folder, and the offscreen
# Qt platform. CTest names carry the module prefix: "platform.RegistryKey.RoundTrips".
# CTest starts the cases of higher COST first. A clean checkout has no recorded timings, so a
# binary whose longest cases take many seconds (whole programs, long end-to-end runs) gives its
# cases about that cost: they then start early instead of ending the run alone.
#
# A binary named in cmake/WholeBinaries.cmake passes run whole, as a developer runs it (no
# filter, one process). It has one more entry, "<prefix>.WholeBinary" (label "whole"), that runs
# it so, and its cases carry the label "percase". CI (scripts/test) runs the whole entry and
# leaves the cases out: one process, application, sandbox and set of servers for the binary
# instead of one per case. `ctest -R` still finds each case.
include(${CMAKE_CURRENT_LIST_DIR}/WholeBinaries.cmake)
function(zg_add_gtest name)
    cmake_parse_arguments(arg "QTEST;GUI;WIDGETS;WEB;NO_APP;DETACHED_TASKS" "COST;RESOURCE_LOCK"
                          "SOURCES;LINK;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${arg_SOURCES})
    if(arg_NO_APP)
        set(main zg_testmain_noapp)
    elseif(arg_DETACHED_TASKS)
        set(main zg_testmain_tasks)
    elseif(arg_WEB)
        set(main zg_testmain_web)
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
    zg_compile_fast(${name})
    # The test code itself is compiled without optimisation: its large tables of cases cost a
    # third more to compile at -O1 and gain nothing from it. The code under test, in the
    # libraries, keeps -O2. GCC refuses a header precompiled at another level of optimisation,
    # so test code has precompiled headers of its own (zg_precompile_all).
    target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O0>)
    set_target_properties(${name} PROPERTIES ZG_UNOPTIMISED ON)
    # A unity source includes test files whose fixtures sit in anonymous namespaces; GCC
    # then warns that the generated test classes have internal-linkage bases, wrongly here.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    set_target_properties(${name} PROPERTIES
        CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/cmake/isolated-run")
    string(REGEX REPLACE "_tests$" "" prefix ${name})
    set(cost)
    if(arg_COST)
        set(cost COST ${arg_COST})
    endif()
    # Where saveShot writes this binary's pictures for review, and the binary's own variables.
    # The test discovery passes property values through three layers that each split at ";" and
    # strip one level of escapes: the variables are joined by a ";" escaped for all of them.
    set(environment "ZG_SCREENSHOT_DIR=${PROJECT_BINARY_DIR}/screenshots/${name}"
        ${arg_ENVIRONMENT})
    # Cases of binaries that share a resource (a process name the cases look for) never overlap.
    set(lock)
    if(arg_RESOURCE_LOCK)
        set(lock RESOURCE_LOCK ${arg_RESOURCE_LOCK})
    endif()
    set(labels)
    if(name IN_LIST ZG_WHOLE_BINARIES)
        # A whole binary runs longer than any of its cases: it starts among the first.
        add_test(NAME ${prefix}.WholeBinary COMMAND ${name})
        set_tests_properties(${prefix}.WholeBinary PROPERTIES
            TIMEOUT 900 COST 100 LABELS whole ENVIRONMENT "${environment}" ${lock})
        set(labels LABELS percase)
    endif()
    list(JOIN environment "\\\\\\\\\\\\\\;" environment)
    gtest_discover_tests(${name}
        TEST_PREFIX "${prefix}."
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 30
        PROPERTIES TIMEOUT 120 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" ${cost} ${lock} ${labels}
                   ENVIRONMENT "${environment}")
    zg_place_settings(${name})
endfunction()

include(GoogleTest)

# A program's file version: an ELF note named "ZorvaVersion" whose text is the version (default:
# the project's), which platform::fileVersionText reads from the file. Libraries carry theirs in
# their file name instead (CMake's VERSION property).
function(zg_add_version_note target)
    cmake_parse_arguments(arg "" "VERSION" "" ${ARGN})
    if(NOT arg_VERSION)
        set(arg_VERSION ${PROJECT_VERSION})
    endif()
    if(NOT arg_VERSION MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
        message(FATAL_ERROR "zg_add_version_note: '${arg_VERSION}' is not a version")
    endif()
    string(LENGTH "${arg_VERSION}" length)
    math(EXPR descriptionSize "${length} + 1")
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}_version_note.c")
    file(CONFIGURE OUTPUT "${source}" CONTENT
"/* Generated by zg_add_version_note: the file version of ${target}. */
__asm__(\".pushsection .note.zorva.version,\\\"a\\\",@note\\n\"
        \".balign 4\\n\"
        \".long 13\\n\"
        \".long ${descriptionSize}\\n\"
        \".long 1\\n\"
        \".asciz \\\"ZorvaVersion\\\"\\n\"
        \".balign 4\\n\"
        \".asciz \\\"${arg_VERSION}\\\"\\n\"
        \".balign 4\\n\"
        \".popsection\\n\");
" @ONLY)
    target_sources(${target} PRIVATE "${source}")
endfunction()

# Bytes of a file built into a target: `<symbol>` (unsigned char[], followed by one zero byte that
# `<symbol>_size` does not count) declared in the generated header "<symbol>.h". The file is read
# when CMake configures; a change to it configures again.
include(${CMAKE_CURRENT_LIST_DIR}/EmbedResource.cmake)
set(ZG_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedResource.cmake")
function(zg_embed_resource target symbol file)
    get_filename_component(input "${file}" ABSOLUTE)
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/embedded/${target}")
    zg_write_embedded_header(${symbol} "${folder}/${symbol}.h")
    zg_write_embedded_source(${symbol} "${input}" "${folder}/${symbol}.c")
    target_sources(${target} PRIVATE "${folder}/${symbol}.c")
    target_include_directories(${target} PRIVATE "${folder}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${input}")
endfunction()

# The same for a file that the build makes (`file`, the output of a custom command): its bytes are
# read when it changes, at build time.
function(zg_embed_generated_resource target symbol file)
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/embedded/${target}")
    zg_write_embedded_header(${symbol} "${folder}/${symbol}.h")
    add_custom_command(OUTPUT "${folder}/${symbol}.c"
        COMMAND ${CMAKE_COMMAND} -DSYMBOL=${symbol} -DINPUT=${file} -DOUTPUT=${folder}/${symbol}.c
                -P "${ZG_EMBED_SCRIPT}"
        DEPENDS "${file}" "${ZG_EMBED_SCRIPT}"
        VERBATIM)
    target_sources(${target} PRIVATE "${folder}/${symbol}.c")
    target_include_directories(${target} PRIVATE "${folder}")
endfunction()
