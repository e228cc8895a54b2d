# The command line: --help and --version print and end the program before any window opens, and
# a game folder that cannot be entered ends it with an error.
function(expect_run expected_code expected_text)
  execute_process(COMMAND ${PROGRAM} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT code EQUAL expected_code OR NOT "${out}${err}" MATCHES "${expected_text}")
    message(FATAL_ERROR "varnholt ${ARGN}: exit ${code}, output: ${out}${err}")
  endif()
endfunction()

expect_run(0 "Usage: varnholt \\[GAME_FOLDER\\]" --help)
expect_run(0 "^varnholt [0-9]+\\.[0-9]+\\.[0-9]+\n$" --version)
expect_run(1 "cannot enter /nonexistent/game" /nonexistent/game)
expect_run(2 "Usage:" --frobnicate)

# The help names every file the program keeps, and the launcher's option.
foreach(name Scores.txt ScoreArc.txt ScoreRanks.txt ScoreJournal.csv ScoreStats.html --find-game)
  expect_run(0 "${name}" --help)
endforeach()
# A wrong argument says what is wrong, then how to start the program.
expect_run(1 "cannot enter ${PROGRAM}: Not a directory\n\nUsage:" ${PROGRAM})
expect_run(2 "one game folder only, not also /tmp\n\nUsage:" / /tmp)
# "--" ends the options: a folder named "-x" is a folder, and no option follows it.
expect_run(1 "cannot enter --find-game: No such file" -- --find-game)
expect_run(2 "one game folder only, not also -y\n" -- -x -y)
expect_run(2 "unknown option -x" -x --)
