# Runs kom-translate on the fixture packages and compares its outputs byte
# for byte with the expected files (both translation targets).
#   cmake -DTOOL=<kom-translate> -DFIXTURES=<this folder> -DWORK=<scratch folder> -P run_fixtures.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(translate expect_status output)
  execute_process(COMMAND "${TOOL}" ${ARGN} RESULT_VARIABLE status OUTPUT_FILE "${WORK}/stdout"
                  ERROR_VARIABLE errors)
  if(NOT status STREQUAL expect_status)
    message(FATAL_ERROR "kom-translate ${ARGN}: exit ${status}, expected ${expect_status}\n${errors}")
  endif()
  set(${output} "${errors}" PARENT_SCOPE)
endfunction()

function(expect_same produced expected)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${produced}" "${expected}" RESULT_VARIABLE differ)
  if(differ)
    file(READ "${produced}" text)
    message(FATAL_ERROR "${produced} differs from ${expected}:\n${text}")
  endif()
endfunction()

foreach(target 1 2)
  translate(0 errors --header Shapes_Geometry --target ${target} --output "${WORK}/header${target}"
            "${FIXTURES}/Geometry.KOM")
  expect_same("${WORK}/header${target}" "${FIXTURES}/Geometry.header.expected")
  translate(0 errors --target ${target} --source --output "${WORK}/source${target}" "${FIXTURES}/Geometry.KOM")
  expect_same("${WORK}/source${target}" "${FIXTURES}/Geometry.source.expected")
  # Standard output when no file is named.
  translate(0 errors --source --target ${target} "${FIXTURES}/Geometry.KOM")
  expect_same("${WORK}/stdout" "${FIXTURES}/Geometry.source.expected")
endforeach()

# The other outputs open with their banner line.
foreach(pair "--straight|/* KOM2 [V0.802] Straight Translation */" "--interface|/* KOM2 [V0.802] KOI Translation */")
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 option)
  list(GET parts 1 banner)
  translate(0 errors ${option} "${FIXTURES}/Geometry.KOM")
  file(READ "${WORK}/stdout" text)
  string(FIND "${text}" "${banner}\n\n" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "${option}: no banner line:\n${text}")
  endif()
endforeach()
translate(0 errors --tree "${FIXTURES}/Geometry.KOM")
translate(0 errors --html "${FIXTURES}/Geometry.KOM")

# A bad command line exits 2 and writes nothing; a missing file exits 1.
translate(2 errors --target 3 "${FIXTURES}/Geometry.KOM")
translate(2 errors --header "${FIXTURES}/Geometry.KOM")
translate(2 errors --source --html "${FIXTURES}/Geometry.KOM")
translate(2 errors)
translate(1 errors "${WORK}/missing.KOM")
# The contents page of a collection.
translate(0 errors --contents Shapes "${FIXTURES}/Geometry.KOM")
file(READ "${WORK}/stdout" text)
string(FIND "${text}" "<title>Table Of Contents</title>" at)
if(at LESS 0)
  message(FATAL_ERROR "--contents: no contents page:\n${text}")
endif()
# A fault at or above the threshold fails the run (and is printed).
file(WRITE "${WORK}/faulty.KOM" "@@constant (class = Foo);\n")
translate(1 errors --source "${WORK}/faulty.KOM")
string(FIND "${errors}" "Literal value is not a string constant." at)
if(at LESS 0)
  message(FATAL_ERROR "the fault was not printed:\n${errors}")
endif()
