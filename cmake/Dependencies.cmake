# One imported target for each thing that the project stands on.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Boost REQUIRED COMPONENTS thread)
pkg_check_modules(Highway REQUIRED IMPORTED_TARGET libhwy)
pkg_check_modules(Tiff REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(OpenJpeg REQUIRED IMPORTED_TARGET libopenjp2)
pkg_check_modules(Gtk REQUIRED IMPORTED_TARGET gtk+-3.0)
# Its -pthread changes nothing with this C library, and clang would refuse the precompiled headers.
set_target_properties(PkgConfig::Gtk PROPERTIES INTERFACE_COMPILE_OPTIONS "")
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

# Declares External::<name> for a package that brings neither a CMake nor a pkg-config file.
function(ambrix_import name)
    cmake_parse_arguments(ARG "" "HEADER;FOLDER" "LIBRARIES" ${ARGN})
    add_library(External::${name} INTERFACE IMPORTED)
    find_path(${name}_INCLUDE_DIR ${ARG_HEADER} PATH_SUFFIXES ${ARG_FOLDER} REQUIRED)
    target_include_directories(External::${name} INTERFACE "${${name}_INCLUDE_DIR}")
    foreach(library IN LISTS ARG_LIBRARIES)
        find_library(${library}_LIBRARY ${library} REQUIRED)
        target_link_libraries(External::${name} INTERFACE "${${library}_LIBRARY}")
    endforeach()
endfunction()

ambrix_import(FreeImage HEADER FreeImage.h LIBRARIES freeimage)
ambrix_import(WildMagic HEADER Wm5Delaunay2.h FOLDER libwildmagic LIBRARIES Wm5Mathematics Wm5Core)

find_package(wxWidgets 3.2 REQUIRED COMPONENTS stc core base)
add_library(External::wxWidgets INTERFACE IMPORTED)
target_include_directories(External::wxWidgets INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(External::wxWidgets INTERFACE ${wxWidgets_DEFINITIONS})
target_link_libraries(External::wxWidgets INTERFACE ${wxWidgets_LIBRARIES})

if(AMBRIX_BUILD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)

    # Independent references. Nothing that is installed links them.
    ambrix_import(OpenCV HEADER opencv2/imgproc.hpp FOLDER opencv4 LIBRARIES opencv_imgproc opencv_core)
    ambrix_import(Zint HEADER zint.h LIBRARIES zint)
    ambrix_import(QrEncode HEADER qrencode.h LIBRARIES qrencode)
    ambrix_import(Dmtx HEADER dmtx.h LIBRARIES dmtx)
    ambrix_import(ZBar HEADER zbar.h LIBRARIES zbar)

    # Real typefaces for the tests of the character readers.
    pkg_check_modules(FreeType REQUIRED IMPORTED_TARGET freetype2)
endif()
