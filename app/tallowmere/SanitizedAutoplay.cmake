# Plays the game itself headless and unattended across level switches, and fails on a non-zero exit or on any
# report of the sanitizers the build carries: faults that need the running game (a listener left on the bus by a
# destroyed level, say) show here when no unit test meets them.
#   cmake -DGAME=<binary> -DDATA_DIR=<fresh folder> -DFRAMES=<n> -DMIN_SWITCHES=<n> -P SanitizedAutoplay.cmake
foreach(required GAME DATA_DIR FRAMES MIN_SWITCHES)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "SanitizedAutoplay: ${required} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
execute_process(
    COMMAND "${GAME}" --headless --autoplay --frames ${FRAMES} --seed 1 --fast-boot --consent accept
            --data-dir "${DATA_DIR}"
    RESULT_VARIABLE exitCode
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    TIMEOUT 420)

string(REGEX MATCHALL "[^\n]*(ERROR: [A-Za-z]+Sanitizer|runtime error:|SUMMARY: [A-Za-z]+Sanitizer)[^\n]*" reports "${output}")
# Each switch destroys the level it leaves.
string(REGEX MATCHALL "ScenePrefabManager: destroying level" switches "${output}")
list(LENGTH switches switchCount)
if(NOT exitCode STREQUAL "0" OR reports)
    string(LENGTH "${output}" length)
    math(EXPR from "${length} - 12000")
    if(from LESS 0)
        set(from 0)
    endif()
    string(SUBSTRING "${output}" ${from} -1 tail)
    message("${tail}")
    message(FATAL_ERROR "the unattended game run ended with \"${exitCode}\" and ${reports}")
endif()
if(switchCount LESS MIN_SWITCHES)
    message(FATAL_ERROR "the run switched levels ${switchCount} times, fewer than the ${MIN_SWITCHES} it is meant to cover")
endif()
message("${FRAMES} frames, ${switchCount} level switches, no sanitizer report")
file(REMOVE_RECURSE "${DATA_DIR}")
