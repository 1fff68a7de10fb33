# tallowmere_module(<name> [DEPS ...] [PRIVATE_DEPS ...] [TEST_DEPS ...])
# One static library per module folder from its *.cpp files; the folder's *_test.cpp files become one
# GoogleTest executable registered with CTest.
function(tallowmere_module name)
    cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
    if(NOT sources)   # a module of headers only
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${M_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
    tallowmere_module_tests(${name} ${name} TEST_DEPS ${M_TEST_DEPS})
endfunction()

# tallowmere_module_tests(<name> <library> [TEST_DEPS ...]): the folder's *_test.cpp files as <name>_tests.
function(tallowmere_module_tests name library)
    cmake_parse_arguments(M "" "" "TEST_DEPS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    if(NOT tests OR TALLOWMERE_FUZZ OR EMSCRIPTEN)
        return()
    endif()
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${library} ${M_TEST_DEPS} GTest::gmock_main)
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 120
        PROPERTIES ENVIRONMENT "TALLOWMERE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
