# The layering check. At the end of the configure step every library target of ours is written
# with its direct links (LINK_LIBRARIES, for an interface library INTERFACE_LINK_LIBRARIES) into
# <build>/layers/links.txt; CTest then compares that graph with the layer order of
# cmake/layers.txt (layers.links) and the drawing in ARCHITECTURE.md with the one made from the
# same file (layers.map); layers.checker holds the check's own cases. None needs anything built.

set(ZG_LAYERS_FILE "${CMAKE_CURRENT_LIST_DIR}/layers.txt")
set(ZG_LAYERS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/layers.py")

# Appends "name<TAB>type<TAB>folder<TAB>links" for each library defined in `dir` and below.
function(zg_layers_collect dir out)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        # The build's own holders: compile options, precompiled headers, Qt's resource objects.
        if(NOT type MATCHES "_LIBRARY$" OR target MATCHES "^(zg_options|zg_pch.*|rcc_object_.*)$")
            continue()
        endif()
        if(type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
        else()
            get_target_property(links ${target} LINK_LIBRARIES)
        endif()
        if(NOT links)
            set(links "")
        endif()
        # Links made from another folder carry that folder's marks, "::@(<id>)" and "::@".
        string(REGEX REPLACE "::@(\\([^)]*\\))?" "" links "${links}")
        get_target_property(source_dir ${target} SOURCE_DIR)
        file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${source_dir}")
        string(APPEND ${out} "${target}\t${type}\t${folder}\t${links}\n")
    endforeach()
    get_property(subdirectories DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        zg_layers_collect("${subdirectory}" ${out})
    endforeach()
    set(${out} "${${out}}" PARENT_SCOPE)
endfunction()

function(zg_layers_write)
    set(graph "")
    zg_layers_collect("${PROJECT_SOURCE_DIR}" graph)
    # Written only when it changed, so a reconfigure leaves the file's time alone.
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/layers/links.txt" CONTENT "${graph}" @ONLY)
    add_test(NAME layers.links
        COMMAND /usr/bin/python3 "${ZG_LAYERS_SCRIPT}" check "${ZG_LAYERS_FILE}"
                "${PROJECT_BINARY_DIR}/layers/links.txt")
    add_test(NAME layers.map
        COMMAND /usr/bin/python3 "${ZG_LAYERS_SCRIPT}" map "${ZG_LAYERS_FILE}"
                "${PROJECT_SOURCE_DIR}/ARCHITECTURE.md")
    add_test(NAME layers.checker
        COMMAND "${PROJECT_SOURCE_DIR}/cmake/isolated-run" /usr/bin/python3
                "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/layers_test.py")
    set_tests_properties(layers.links layers.map layers.checker PROPERTIES TIMEOUT 30)
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL zg_layers_write)
