# Files far over the bound of a whole-file read, sparse so the test writes next to nothing: the
# host reads none of them past the bound. The writable folder's settings store is set aside as
# an unreadable one is, and the game starts from the defaults; a fighter skeleton that big is
# refused before the launch.
if(NOT HOST OR NOT RES OR NOT OUT)
  message(FATAL_ERROR "HugeFilesRun.cmake needs -DHOST=<inkfist_host> -DRES=<res folder> -DOUT=<folder>")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/store-writable")
include("${CMAKE_CURRENT_LIST_DIR}/../host/HostRunChecks.cmake")

function(make_huge file)
  execute_process(COMMAND truncate -s 3G "${file}" RESULT_VARIABLE truncated)
  if(NOT truncated EQUAL 0)
    message(FATAL_ERROR "could not make ${file} 3 GB")
  endif()
endfunction()
set(too_big "is too big (3221225472 bytes; such a file holds at most 16 MB)")

make_huge("${OUT}/store-writable/UserDefault.xml")
host_run(store 0 --writable "${OUT}/store-writable" --frames 60)
expect_text(store "log: UserDefault: ${OUT}/store-writable/UserDefault.xml is unreadable (it ${too_big}); set aside as ${OUT}/store-writable/UserDefault.xml.unreadable-"
  "${printed}")
expect_text(store "ran 60 frames" "${printed}")
file(GLOB aside "${OUT}/store-writable/UserDefault.xml.unreadable-*")
list(LENGTH aside asides)
if(NOT asides EQUAL 1)
  message(FATAL_ERROR "store: the huge settings store is not set aside once: ${aside}")
endif()
file(SIZE "${aside}" aside_size)
if(NOT aside_size EQUAL 3221225472)
  message(FATAL_ERROR "store: ${aside} holds ${aside_size} bytes, not the store set aside")
endif()

# The fighters' skeleton that big: the resource check names it before the launch, by its size.
file(COPY "${RES}/" DESTINATION "${OUT}/skeleton")
make_huge("${OUT}/skeleton/totalAnimSL.json")
host_run(skeleton 1 --res "${OUT}/skeleton" --writable "${OUT}/skeleton-writable" --seed 1 --level mapLevel_0001
  --frames 300)
expect_text(skeleton "no battle can be fought with totalAnimSL.json (${too_big})" "${complaint}")
expect_no_text(skeleton "frame 1:" "${printed}")
