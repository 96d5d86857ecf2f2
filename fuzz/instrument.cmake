# The fuzz build (QUIVEX_FUZZ=ON), included from the top level before the source folders: every
# library the fuzz targets use is compiled with libFuzzer's coverage hooks, AddressSanitizer and
# UndefinedBehaviorSanitizer; only the fuzz targets link libFuzzer itself (fuzz/CMakeLists.txt).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUIVEX_FUZZ needs clang and its libFuzzer: configure with "
                        "-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14")
endif()
if(QUIVEX_ASAN OR QUIVEX_TSAN)
    message(FATAL_ERROR "QUIVEX_FUZZ brings its own sanitizers: "
                        "leave QUIVEX_ASAN and QUIVEX_TSAN off")
endif()

# A float divided by zero counts as a fault too: the readers must test for a zero scale first.
# The standard library's own checks catch an index past a std::array, vector or string_view.
set(QUIVEX_FUZZ_SANITIZERS address,undefined,float-divide-by-zero)
add_compile_options(-fsanitize=fuzzer-no-link,${QUIVEX_FUZZ_SANITIZERS}
                    -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_definitions(_GLIBCXX_ASSERTIONS)
add_link_options(-fsanitize=${QUIVEX_FUZZ_SANITIZERS})
