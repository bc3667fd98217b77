# hm_sources(VAR EXCLUDE): every .cpp below the calling directory, less those whose path below it matches the
# regex EXCLUDE (a part left out of the build; empty: none).
function(hm_sources var exclude)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(exclude)
    list(FILTER sources EXCLUDE REGEX "${exclude}")
  endif()
  list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# hm_library(NAME [EXCLUDE regex] [DEPS ...]): one static library from hm_sources.
# Headers are included as "platform/core/Log.h", "hazard_data/...", relative to src/.
function(hm_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  hm_sources(sources "${ARG_EXCLUDE}")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# hm_tests(NAME [PREFIX text] [EXCLUDE regex] [GL] [DEPS ...]): one test binary from hm_sources; PREFIX goes before
# every test name that ctest lists. GL marks tests that open an OpenGL context: under the
# sanitizers their leak check is off, because Mesa's driver leaks from modules it has unloaded by then, which no
# suppression can name.
function(hm_tests name)
  cmake_parse_arguments(ARG "GL" "PREFIX;EXCLUDE" "DEPS" ${ARGN})
  hm_sources(sources "${ARG_EXCLUDE}")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE HAZARDMAP_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                             HAZARDMAP_BUILD_DIR="${CMAKE_BINARY_DIR}")
  set(properties)
  if(ARG_GL AND HAZARDMAP_SANITIZE)
    set(properties PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${ARG_PREFIX}" ${properties})
endfunction()

# Third-party libraries, found once for every directory.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
find_package(nlohmann_json REQUIRED)
find_package(tsl-ordered-map REQUIRED)
find_package(glm REQUIRED)
find_package(utf8cpp REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(GEOS REQUIRED IMPORTED_TARGET geos)
pkg_check_modules(GDAL REQUIRED IMPORTED_TARGET gdal)
