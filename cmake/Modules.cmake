# A module is a folder with a CMakeLists.txt of one call. It owns the sources below it, except those of the modules
# nested in it, and the tests in the same place below tests/. Its targets are <name> and <name>_tests, and <name> is
# the CTest label of those tests.

# Adds the modules at and below a folder.
function(ambrix_add_module_folders folder)
    cmake_path(ABSOLUTE_PATH folder NORMALIZE)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${folder}/CMakeLists.txt")
    list(REMOVE_ITEM lists CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH module)
        add_subdirectory("${module}")
    endforeach()
endfunction()

# Lists the current module's .cpp files in the tree that starts at root.
function(_ambrix_own_sources result root)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${root}/${folder}/*.cpp")
    file(GLOB_RECURSE nested RELATIVE "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
    foreach(list IN LISTS nested)
        cmake_path(GET list PARENT_PATH module)
        list(FILTER sources EXCLUDE REGEX "/${module}/")
    endforeach()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(_ambrix_precompile name)
    cmake_parse_arguments(ARG "" "" "HEADERS;LINKS" ${ARGN})
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/empty.cpp" CONTENT "")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL "${PROJECT_BINARY_DIR}/empty.cpp")
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    list(TRANSFORM ARG_HEADERS REPLACE "(.+)" "<\\1>")
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})

    # A precompiled header holds the path of its build folder: ccache is given this sum in its place.
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "")
    string(SHA1 sum "${ARG_HEADERS} ${CMAKE_CXX_COMPILER_VERSION} ${wxWidgets_VERSION_STRING} ${GTest_VERSION}")
    foreach(suffix pch gch)
        file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx.${suffix}.sum" CONTENT "${sum}")
    endforeach()
endfunction()

set(standard_headers
    algorithm array cmath cstdint cstring filesystem functional limits map memory mutex numeric optional set span
    sstream string string_view utility variant vector)
set(window_headers wx/wx.h wx/bmpbndl.h wx/grid.h wx/listctrl.h wx/notebook.h wx/spinctrl.h wx/treectrl.h)
set(test_headers gtest/gtest.h gmock/gmock.h random)

_ambrix_precompile(pch_plain HEADERS ${standard_headers})
_ambrix_precompile(pch_windows HEADERS ${standard_headers} ${window_headers} LINKS External::wxWidgets)
target_compile_options(pch_windows PUBLIC -O1)

if(AMBRIX_BUILD_TESTS)
    # Tests spend their time in the code under test, so they are built for the shortest compilation.
    _ambrix_precompile(pch_plain_tests HEADERS ${standard_headers} ${test_headers} LINKS GTest::gmock)
    _ambrix_precompile(pch_windows_tests HEADERS ${standard_headers} ${window_headers} ${test_headers}
                       LINKS GTest::gmock External::wxWidgets)
    target_compile_options(pch_plain_tests PUBLIC -O0)
    target_compile_options(pch_windows_tests PUBLIC -O0)
endif()

# Compiles a target with one of the precompiled headers above and the options that go with it.
function(ambrix_use_pch target pch)
    target_link_libraries(${target} PRIVATE ${pch})
    target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

# ambrix_add_tests(<name> [WINDOWS] LINKS <targets>...)
# Builds the current module's tests. With WINDOWS each test runs on a display of its own.
function(ambrix_add_tests name)
    cmake_parse_arguments(ARG "WINDOWS" "" "LINKS" ${ARGN})
    _ambrix_own_sources(sources "${PROJECT_SOURCE_DIR}/tests")
    if(NOT AMBRIX_BUILD_TESTS OR NOT sources)
        return()
    endif()

    add_executable(${name}_tests ${sources})
    target_include_directories(${name}_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${name}_tests PRIVATE ${ARG_LINKS} GTest::gtest_main)
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests")
    if(ARG_WINDOWS)
        ambrix_use_pch(${name}_tests pch_windows_tests)
        set_target_properties(${name}_tests PROPERTIES
            CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tests/support/with-display.sh")
    else()
        ambrix_use_pch(${name}_tests pch_plain_tests)
    endif()
    gtest_discover_tests(${name}_tests TEST_PREFIX "${name}." NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                         DISCOVERY_TIMEOUT 120 PROPERTIES LABELS ${name})
endfunction()

# ambrix_add_module(<name> [WINDOWS] [DEPENDS <modules>...] [USES <private libraries>...] [TESTS_USE <targets>...]
#                   [KEEPS <C symbols>...])
# WINDOWS marks a module that uses wxWidgets. KEEPS names constants whose initializers register something: whatever
# links the module gets them, although nothing refers to them.
function(ambrix_add_module name)
    cmake_parse_arguments(ARG "WINDOWS" "" "DEPENDS;USES;TESTS_USE;KEEPS" ${ARGN})
    _ambrix_own_sources(sources "${PROJECT_SOURCE_DIR}")
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(NOT sources)
        set(sources "${PROJECT_BINARY_DIR}/empty.cpp") # A module may consist of headers and other modules alone.
    endif()
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REGEX MATCH "^[^/]+" tree "${folder}")

    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/${tree}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_USES})
    set_property(GLOBAL APPEND PROPERTY AMBRIX_MODULES_${tree} ${name})
    set_property(GLOBAL APPEND PROPERTY AMBRIX_MODULES ${name})
    set_property(GLOBAL PROPERTY AMBRIX_MODULE_FOLDER_${name} "${folder}")
    set_property(GLOBAL PROPERTY AMBRIX_MODULE_DEPENDS_${name} ${ARG_DEPENDS})
    set_property(GLOBAL PROPERTY AMBRIX_MODULE_USES_${name} ${ARG_USES})
    foreach(symbol IN LISTS ARG_KEEPS)
        target_link_options(${name} INTERFACE "LINKER:--undefined=${symbol}")
    endforeach()

    if(ARG_WINDOWS)
        target_link_libraries(${name} PUBLIC External::wxWidgets)
        ambrix_use_pch(${name} pch_windows)
        ambrix_add_tests(${name} WINDOWS LINKS ${name} ${ARG_TESTS_USE})
    else()
        ambrix_use_pch(${name} pch_plain)
        ambrix_add_tests(${name} LINKS ${name} ${ARG_TESTS_USE})
    endif()
endfunction()

# ambrix_add_test_support(<name> [WINDOWS] [DEPENDS <targets>...])
# A library of fixtures that the tests of several modules share.
function(ambrix_add_test_support name)
    cmake_parse_arguments(ARG "WINDOWS" "" "DEPENDS" ${ARGN})
    _ambrix_own_sources(sources "${PROJECT_SOURCE_DIR}")
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} GTest::gmock)
    if(ARG_WINDOWS)
        ambrix_use_pch(${name} pch_windows_tests)
    else()
        ambrix_use_pch(${name} pch_plain)
    endif()
endfunction()

# ambrix_add_module_edges_test()
# Adds the test that every module includes only the modules it links, and that the modules form no cycle. Call it
# once every module has been added.
function(ambrix_add_module_edges_test)
    get_property(modules GLOBAL PROPERTY AMBRIX_MODULES)
    set(content "set(modules ${modules})\n")
    foreach(module IN LISTS modules)
        get_property(folder GLOBAL PROPERTY AMBRIX_MODULE_FOLDER_${module})
        get_property(depends GLOBAL PROPERTY AMBRIX_MODULE_DEPENDS_${module})
        get_property(uses GLOBAL PROPERTY AMBRIX_MODULE_USES_${module})
        list(FILTER uses EXCLUDE REGEX "::") # what a module stands on outside the project
        string(APPEND content "set(folder_${module} \"${folder}\")\n"
                              "set(depends_${module} ${depends})\nset(uses_${module} ${uses})\n")
    endforeach()
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/ModuleEdges.cmake" CONTENT "${content}" @ONLY)
    add_test(NAME modules.IncludesFollowTheDependenciesAndFormNoCycle
             COMMAND "${CMAKE_COMMAND}" -DSOURCE=${PROJECT_SOURCE_DIR} -DEDGES=${PROJECT_BINARY_DIR}/ModuleEdges.cmake
                     -P "${PROJECT_SOURCE_DIR}/cmake/CheckModuleEdges.cmake")
    set_tests_properties(modules.IncludesFollowTheDependenciesAndFormNoCycle PROPERTIES LABELS modules)
endfunction()
