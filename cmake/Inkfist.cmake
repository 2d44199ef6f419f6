# Build helpers shared by every folder.

# Warnings for our own code (third-party code never gets these).
function(inkfist_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual)
  if(INKFIST_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# libFuzzer needs every library instrumented for coverage; float-to-int conversions out of
# range are checked too (g++'s sanitizer has no such check).
if(INKFIST_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "INKFIST_FUZZ needs clang (the fuzz preset sets it)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

if(INKFIST_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(inkfist_add_subdirectory_if_present dir)
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
    add_subdirectory(${dir})
  endif()
endfunction()

# Adds every direct subfolder of `dir` that has a CMakeLists.txt, in name order.
function(inkfist_add_subdirectories_in dir)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      file(RELATIVE_PATH rel "${CMAKE_CURRENT_SOURCE_DIR}" "${child}")
      add_subdirectory(${rel})
    endif()
  endforeach()
endfunction()

# A static library made of every .cpp below the given folders.
function(inkfist_glob_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    message(STATUS "${target}: no sources yet")
    return()
  endif()
  add_library(${target} STATIC ${sources})
  inkfist_warnings(${target})
endfunction()

# One GoogleTest executable for a test folder; every test is registered with CTest
# under the given label.
function(inkfist_test_folder target label)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  inkfist_warnings(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    INKFIST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    INKFIST_RES_DIR="${INKFIST_RES_DIR}")
  gtest_discover_tests(${target}
    PROPERTIES LABELS "${label}"
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    DISCOVERY_TIMEOUT 120)
endfunction()

# One Google Benchmark executable per .cpp in the bench folder.
function(inkfist_bench source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  get_filename_component(name "${source}" NAME_WE)
  add_executable(bench_${name} "${source}")
  inkfist_warnings(bench_${name})
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(bench_${name} PRIVATE
    INKFIST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    INKFIST_RES_DIR="${INKFIST_RES_DIR}")
endfunction()

# ---- layers ----
# Records a layer for the include check: its folders (relative to the current source
# folder) and the layers it links. inkfist_write_layer_manifest writes them all.
function(inkfist_declare_layer name)
  cmake_parse_arguments(ARG "" "" "DIRS;BELOW" ${ARGN})
  set(dirs "")
  foreach(dir IN LISTS ARG_DIRS)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
    list(APPEND dirs "${rel}")
  endforeach()
  list(JOIN dirs "," dirs_text)
  list(JOIN ARG_BELOW "," links_text)
  set_property(GLOBAL APPEND PROPERTY INKFIST_LAYER_RECORDS "layer|${name}|${dirs_text}|${links_text}")
endfunction()

# A layer library: every .cpp below its folders, linking (PUBLIC) the layers below it that
# it may use, and declared for the include check. A folder of headers only gives an
# interface library.
function(inkfist_layer target)
  cmake_parse_arguments(ARG "" "" "DIRS;BELOW;EXCLUDE" ${ARGN})
  set(abs_dirs "")
  foreach(dir IN LISTS ARG_DIRS)
    list(APPEND abs_dirs "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
  endforeach()
  inkfist_glob_library(${target} DIRS ${abs_dirs} EXCLUDE ${ARG_EXCLUDE})
  if(TARGET ${target})
    target_link_libraries(${target} PUBLIC ${ARG_BELOW})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_BELOW})
  endif()
  inkfist_declare_layer(${target} DIRS ${ARG_DIRS} BELOW ${ARG_BELOW})
endfunction()

# Writes the layer manifest (rewritten only when it changes) and runs the include check
# with every build, so that an include of a higher layer fails the build.
function(inkfist_write_layer_manifest)
  get_property(records GLOBAL PROPERTY INKFIST_LAYER_RECORDS)
  set(text "root|${PROJECT_SOURCE_DIR}\ninclude|src,.\n")
  foreach(record IN LISTS records)
    string(APPEND text "${record}\n")
  endforeach()
  set(manifest "${CMAKE_BINARY_DIR}/layers.manifest")
  set(old "")
  if(EXISTS "${manifest}")
    file(READ "${manifest}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${manifest}" "${text}")
  endif()
  set(INKFIST_LAYER_MANIFEST "${manifest}" PARENT_SCOPE)
endfunction()
