# Language, warnings, sanitizers and what keeps the build quick.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
set(CMAKE_INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()
set(CMAKE_CXX_FLAGS_RELEASE "-O2")

# Results are part of the interface: a fused multiply-add would make them depend on the processor.
add_compile_options(-ffp-contract=off -fno-math-errno -fPIC -fno-semantic-interposition -Wall -Wextra -Wnon-virtual-dtor)
# wxWidgets defines this for the modules that use it; defined everywhere, the precompiled headers without windows stay
# valid for them too (g++ refuses a header that saw another definition).
add_compile_definitions(_FILE_OFFSET_BITS=64)
# g++ 12 takes std::string's short-string copies, inlined at -O2, for writes out of bounds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-array-bounds -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread)
endif()
if(AMBRIX_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()

if(AMBRIX_SANITIZERS)
    set(CMAKE_CXX_FLAGS_RELEASE "-O1 -g1 -fno-omit-frame-pointer")
    add_compile_options(-fsanitize=${AMBRIX_SANITIZERS} -fno-sanitize-recover=all)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${AMBRIX_SANITIZERS})
endif()

# The fuzz targets search for inputs that break the loaders and readers; the code they run is instrumented for it.
option(AMBRIX_FUZZ "Build the fuzz targets for libFuzzer (clang only); without it they replay the inputs given them" OFF)
if(AMBRIX_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    # CMake would also name the header itself, by an absolute path that keeps checkouts from sharing a ccache.
    set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
endif()

find_program(AMBRIX_LLD ld.lld)
if(AMBRIX_LLD)
    add_link_options(-fuse-ld=lld)
endif()

find_program(AMBRIX_CCACHE ccache)
if(AMBRIX_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_PCH_EXTSUM=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime "${AMBRIX_CCACHE}")
endif()
