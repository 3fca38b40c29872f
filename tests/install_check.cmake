# Installs the build into a fresh prefix and runs the installed game from there: it must find its
# assets and its sounds in the prefix, not in the source or build tree.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P install_check.cmake
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(part bin/blockpuzzle bin/game_server share/blockpuzzle/assets/config/ResManager.json
             share/applications/blockpuzzle.desktop share/icons/hicolor/scalable/apps/blockpuzzle.svg)
  if(NOT EXISTS ${WORK_DIR}/prefix/${part})
    message(FATAL_ERROR "not installed: ${part}")
  endif()
endforeach()
file(GLOB sounds ${WORK_DIR}/prefix/share/blockpuzzle/generated/sounds/*.wav)
list(LENGTH sounds count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sounds installed")
endif()
file(WRITE ${WORK_DIR}/script.jsonl "{\"cmd\":\"frames\",\"n\":3}\n{\"cmd\":\"quit\"}\n")
execute_process(COMMAND env -u ENGINE_ASSETS -u ENGINE_GENERATED_ASSETS SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                        ${WORK_DIR}/prefix/bin/blockpuzzle --headless --scene Game --data-dir ${WORK_DIR}/data
                        --script ${WORK_DIR}/script.jsonl
                RESULT_VARIABLE ran OUTPUT_QUIET ERROR_VARIABLE log)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the installed game failed: ${log}")
endif()
if(NOT log MATCHES "assets ${WORK_DIR}/prefix/share/blockpuzzle/assets")
  message(FATAL_ERROR "the installed game did not use its own assets: ${log}")
endif()
if(log MATCHES "audio: cannot open")
  message(FATAL_ERROR "the installed game misses sounds: ${log}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
