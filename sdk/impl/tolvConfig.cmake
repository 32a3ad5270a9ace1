# find_package(tolv): the imported target tolv::tolv, libtolv.so with its header folder. The
# library finds its configuration (tolv.json) and the libraries it loads beside itself.
include("${CMAKE_CURRENT_LIST_DIR}/tolvTargets.cmake")
