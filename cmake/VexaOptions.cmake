# Project-wide compile settings, applied to every target through vexa_options.
add_library(vexa_options INTERFACE)
target_compile_options(vexa_options INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
if(VEXA_WERROR)
    target_compile_options(vexa_options INTERFACE -Werror)
endif()
if(VEXA_SANITIZE)
    target_compile_options(vexa_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(vexa_options INTERFACE -fsanitize=address,undefined)
endif()
# The fuzz build instruments every library for libFuzzer's coverage; only the fuzz targets link
# the fuzzer itself.
if(VEXA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VEXA_FUZZ needs clang (CXX=clang++)")
    endif()
    target_compile_options(vexa_options INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    target_link_options(vexa_options INTERFACE -fsanitize=address,undefined)
endif()
