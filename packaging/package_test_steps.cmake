# Steps of the package tests: each runs a command and stops the test when it fails.

# Runs the command; its output goes to `output_variable`.
function(run output_variable)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${ARGN}: exit ${code}\n${out}")
  endif()
  set(${output_variable} "${out}" PARENT_SCOPE)
endfunction()

function(expect_match text pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "expected ${pattern} in:\n${text}")
  endif()
endfunction()

function(expect_files folder)
  foreach(file IN LISTS ARGN)
    if(NOT EXISTS ${folder}/${file})
      message(FATAL_ERROR "${file} is missing in ${folder}")
    endif()
  endforeach()
endfunction()

# Makes the packages of the build in a fresh folder.
function(make_packages folder)
  file(REMOVE_RECURSE ${folder})
  run(log ${CPACK} -B ${folder} --config ${BUILD}/CPackConfig.cmake)
endfunction()
