# Fuzzing build (-DZG_FUZZ=ON, clang only, a build folder of its own): every target of ours is
# compiled with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage, and
# tools/fuzz adds one libFuzzer program per parser of outside input. scripts/fuzz drives it.

option(ZG_FUZZ "Build the libFuzzer targets of tools/fuzz with ASan and UBSan (clang)" OFF)

if(ZG_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ZG_FUZZ needs clang: configure with CC=clang CXX=clang++")
    endif()
    set(ZG_SANITIZERS address,undefined)
    add_compile_options(-fsanitize=${ZG_SANITIZERS},fuzzer-no-link -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${ZG_SANITIZERS})
endif()
