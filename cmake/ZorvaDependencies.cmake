# Every outside package the build uses, found once for all modules.

find_program(ZG_CCACHE ccache)
if(ZG_CCACHE)
    # Precompiled headers are only cacheable with these sloppiness settings.
    set(CMAKE_C_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        # Checkouts in different folders share cached objects.
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
        ${ZG_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Network Concurrent Test Xml)
# The client's windows, its web views and its translations.
find_package(Qt5 5.15 REQUIRED COMPONENTS Widgets WebEngineWidgets WebChannel LinguistTools)
# The push service's websocket types, registered for queued connections.
find_package(Qt5 5.15 REQUIRED COMPONENTS WebSockets)
# The QML views inside the client's dialogs.
find_package(Qt5 5.15 REQUIRED COMPONENTS Qml Quick QuickWidgets)
find_package(Threads REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(sodium REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(zmq REQUIRED IMPORTED_TARGET libzmq)
pkg_check_modules(libpci REQUIRED IMPORTED_TARGET libpci)
# The service's notifications to its manager and its journal entries.
pkg_check_modules(libsystemd REQUIRED IMPORTED_TARGET libsystemd)
find_package(LibArchive REQUIRED)
find_package(Qt5 5.15 REQUIRED COMPONENTS Svg)
find_package(CURL REQUIRED)
find_package(OpenSSL 3 REQUIRED)
# The benchmark's memory test runs its kernels on OpenMP threads.
find_package(OpenMP REQUIRED COMPONENTS CXX)
# curlpp's pkg-config file carries relative paths, so it is found directly.
find_path(CURLPP_INCLUDE_DIR curlpp/cURLpp.hpp REQUIRED)
find_library(CURLPP_LIBRARY curlpp REQUIRED)
add_library(curlpp::curlpp UNKNOWN IMPORTED)
set_target_properties(curlpp::curlpp PROPERTIES
    IMPORTED_LOCATION "${CURLPP_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${CURLPP_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES CURL::libcurl)
# Downloader formats: checksum indexes, chunk streams, ignore expressions.
find_package(Protobuf REQUIRED)
find_package(ZLIB REQUIRED)
# The graphics benchmark: GLVND's OpenGL and EGL libraries, no loader library.
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(zstd REQUIRED IMPORTED_TARGET libzstd)
pkg_check_modules(xxhash REQUIRED IMPORTED_TARGET libxxhash)
pkg_check_modules(re2 REQUIRED IMPORTED_TARGET re2)
# re2's only compile flag is -pthread, whose _REENTRANT makes GCC refuse its users' shared
# precompiled header; the link keeps -pthread.
set_property(TARGET PkgConfig::re2 PROPERTY INTERFACE_COMPILE_OPTIONS "")
# Desktop-entry parsing in tests, as the desktop environments parse the files we write.
pkg_check_modules(glib REQUIRED IMPORTED_TARGET glib-2.0)
# The SDK library (libtolv): JSON, the sound sink, the X11 hook source, and SQLCipher, which it
# loads privately by the absolute path recorded here (see sdk/database).
pkg_check_modules(jsoncpp REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(pulsesimple REQUIRED IMPORTED_TARGET libpulse-simple)
pkg_check_modules(xcb REQUIRED IMPORTED_TARGET xcb)
find_path(ZG_SQLCIPHER_INCLUDE_DIR sqlcipher/sqlite3.h REQUIRED)
find_library(ZG_SQLCIPHER_LIBRARY NAMES libsqlcipher.so.0 REQUIRED)
# The controls' vector animations.
pkg_check_modules(rlottie REQUIRED IMPORTED_TARGET rlottie)
find_package(fmt REQUIRED)
# The background video: FFmpeg 5.1 decodes, Qt Multimedia plays the sound.
pkg_check_modules(ffmpeg REQUIRED IMPORTED_TARGET
    libavformat>=59 libavcodec>=59 libavutil>=57 libswscale>=6 libswresample>=4)
find_package(Qt5 5.15 REQUIRED COMPONENTS Multimedia)
# Tests make their video clips with the ffmpeg program.
find_program(ZG_FFMPEG ffmpeg REQUIRED)
