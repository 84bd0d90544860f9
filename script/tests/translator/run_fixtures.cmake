# Runs kom-translate on the fixture package and compares every output byte
# for byte with the expected files (both translation targets). The
# collections folder is the fixture's own, reached through a home and data
# folder of the scratch folder; the time of writing in the HTML footers is
# compared as a pattern.
#   cmake -DTOOL=<kom-translate> -DFIXTURES=<this folder> -DWORK=<scratch folder> -P run_fixtures.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/home" "${WORK}/config" "${WORK}/data/Quorvel")
file(COPY "${FIXTURES}/Collections" DESTINATION "${WORK}/data/Quorvel")
set(ENVIRONMENT HOME=${WORK}/home XDG_DATA_HOME=${WORK}/data XDG_CONFIG_HOME=${WORK}/config TZ=UTC)

function(translate expect_status output)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${ENVIRONMENT} "${TOOL}" ${ARGN}
                  RESULT_VARIABLE status OUTPUT_FILE "${WORK}/stdout" ERROR_VARIABLE errors)
  if(NOT status STREQUAL expect_status)
    message(FATAL_ERROR "kom-translate ${ARGN}: exit ${status}, expected ${expect_status}\n${errors}")
  endif()
  set(${output} "${errors}" PARENT_SCOPE)
endfunction()

# The time of writing becomes TIME once it has the footer's form.
function(mask_time file)
  file(READ "${file}" text)
  string(REGEX REPLACE "Synthesized by (KOM2?) on [0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9] UTC\\)"
         "Synthesized by \\1 on TIME)" text "${text}")
  file(WRITE "${file}" "${text}")
endfunction()

function(expect_same produced expected)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${produced}" "${expected}" RESULT_VARIABLE differ)
  if(differ)
    file(READ "${produced}" text)
    message(FATAL_ERROR "${produced} differs from ${expected}:\n${text}")
  endif()
endfunction()

# The fixture holds a category of a declared class: its class type is
# declared a second time, which the fault list reports as an error, so
# every run ends with status 1 and still writes its output.
set(template -t Point -i)
foreach(target 1 2)
  foreach(pair "straight|--straight" "interface|--interface" "header${target}|--header;Shapes_Geometry"
               "source${target}|--source" "html|--html" "contents|--contents;Shapes" "tree|--tree")
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 name)
    list(REMOVE_AT parts 0)
    translate(1 errors ${parts} --target ${target} --output "${WORK}/${name}.${target}" ${template}
              "${FIXTURES}/Geometry.KOM")
    mask_time("${WORK}/${name}.${target}")
    expect_same("${WORK}/${name}.${target}" "${FIXTURES}/expected/Geometry.${name}")
  endforeach()
endforeach()
# The second package and the template package are imported and named.
string(FIND "${errors}" "Cannot import primary package" at)
if(NOT at LESS 0)
  message(FATAL_ERROR "an imported package was refused:\n${errors}")
endif()
# Standard output when no file is named.
translate(1 errors --source ${template} "${FIXTURES}/Geometry.KOM")
expect_same("${WORK}/stdout" "${FIXTURES}/expected/Geometry.source1")

# A bad command line exits 2 and writes nothing; a missing file exits 1.
translate(2 errors --target 3 "${FIXTURES}/Geometry.KOM")
translate(2 errors --header "${FIXTURES}/Geometry.KOM")
translate(2 errors --source --html "${FIXTURES}/Geometry.KOM")
translate(2 errors)
translate(1 errors "${WORK}/missing.KOM")
# A text without faults at the threshold exits 0; one with a fault exits 1
# and prints it.
file(WRITE "${WORK}/clean.KOM" "@@refer (class = Bar);\n")
translate(0 errors --source "${WORK}/clean.KOM")
file(WRITE "${WORK}/faulty.KOM" "@@constant (class = Foo);\n")
translate(1 errors --source "${WORK}/faulty.KOM")
string(FIND "${errors}" "Literal value is not a string constant." at)
if(at LESS 0)
  message(FATAL_ERROR "the fault was not printed:\n${errors}")
endif()
# A package appearing twice is read once.
file(WRITE "${WORK}/twice.KOM" "@@package (name = Twice) @@end\n@@package (name = Twice) @@end\n")
translate(1 errors --straight "${WORK}/twice.KOM")
string(FIND "${errors}" "Cannot import primary package. It must have been imported before" at)
if(at LESS 0)
  message(FATAL_ERROR "the second package was not refused:\n${errors}")
endif()
