# Helpers shared by the rooms' CMakeLists.

# Adds every subfolder of DIR that has a CMakeLists.txt.
function(legwork_add_rooms DIR)
  file(GLOB _rooms LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${DIR}/*)
  list(SORT _rooms)
  foreach(_room ${_rooms})
    if(IS_DIRECTORY ${_room} AND EXISTS ${_room}/CMakeLists.txt)
      add_subdirectory(${_room})
    endif()
  endforeach()
endfunction()

# legwork_room(NAME [DEPS ...] [PRIVATE_DEPS ...] [DESKTOP file.cpp ...])
# A static library made of every .cpp in the current folder (recursively).
# The test, fuzz and web presets compile the rooms in batches of files (CMAKE_UNITY_BUILD): each
# file's share of the headers' inline code is most of a build's time, and a batch emits it once. So
# names at file scope, even in an anonymous namespace, must differ between the files of one room.
# The release and bench presets compile file by file, which also shows a file that needs an
# include it only got from a neighbour in its batch.
# The include root is the repository root, so headers are included as "engine/core/World.h".
# A room's platform seams: the files listed after DESKTOP are the computer's side and the files in
# its web/ folder the browser's; each build compiles its own side only.
function(legwork_room NAME)
  cmake_parse_arguments(R "" "" "DEPS;PRIVATE_DEPS;DESKTOP" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(EMSCRIPTEN)
    foreach(_file ${R_DESKTOP})
      list(REMOVE_ITEM _src ${CMAKE_CURRENT_SOURCE_DIR}/${_file})
    endforeach()
  else()
    list(FILTER _src EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/web/")
  endif()
  add_library(${NAME} STATIC ${_src})
  target_include_directories(${NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${NAME} PUBLIC ${R_DEPS} PRIVATE ${R_PRIVATE_DEPS})
  target_compile_definitions(${NAME} PRIVATE LEGWORK_CONTENT_DIR="${LEGWORK_CONTENT_DIR}")
  set_property(GLOBAL APPEND PROPERTY LEGWORK_ROOMS ${NAME})
endfunction()

# legwork_leak_check(TARGET): in sanitizer builds, the executable checks for leaks with the GL
# driver's suppressions (app/sanitizer).
function(legwork_leak_check TARGET)
  if(LEGWORK_SANITIZE)
    target_sources(${TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/app/sanitizer/LeakCheck.cpp)
    target_compile_definitions(${TARGET} PRIVATE LEGWORK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_link_options(${TARGET} PRIVATE -Wl,--export-dynamic-symbol=dlclose)
  endif()
endfunction()

# legwork_test(NAME [DEPS ...]): a GoogleTest executable of every .cpp in the current folder.
function(legwork_test NAME)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${NAME} ${_src} ${CMAKE_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
  target_link_libraries(${NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  legwork_leak_check(${NAME})
  target_compile_definitions(${NAME} PRIVATE LEGWORK_CONTENT_DIR="${LEGWORK_CONTENT_DIR}"
                                             LEGWORK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             LEGWORK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The test files are compiled in batches (a unity build): most of a sanitizer build's time goes
  # into the headers every test includes (GoogleTest, nlohmann-json, {fmt}, glm) and the inline code
  # they emit, once per compiled file. So names at file scope, even in an anonymous namespace, must
  # differ between the test files of one folder.
  set_target_properties(${NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # A batch includes the test files, so GCC takes their anonymous-namespace fixtures for a header's.
  target_compile_options(${NAME} PRIVATE -Wno-subobject-linkage)
  # The environment the tests need is set inside them (tests/support/TestEnvironment.cpp).
  gtest_discover_tests(${NAME} DISCOVERY_TIMEOUT 60)
endfunction()
