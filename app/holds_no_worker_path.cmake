# Fails when the game binary holds the path of the build folder's model worker: the game runs its
# worker only from beside itself, so no file planted at that path is ever run.
#   cmake -DGAME=<game binary> -DWORKER=<worker path> -P holds_no_worker_path.cmake
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" pattern "${WORKER}")
file(STRINGS "${GAME}" found REGEX "${pattern}")
if(found)
  message(FATAL_ERROR "${GAME} holds the worker's path ${WORKER}")
endif()
