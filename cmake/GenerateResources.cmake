# Turns a program's resource file (resources/*.appres) into C++ source that
# defines kit::program_resources(). Run as: cmake -DINPUT=... -DOUTPUT=... -P
file(STRINGS "${INPUT}" lines)

# Palette letters and the indices they stand for.
set(letters ". # w r d")
set(indices 255 0 63 42 11)
string(REPLACE " " ";" letters "${letters}")
set(varieties development alpha beta gamma golden_master final)

set(icon "")
set(icon32 "")
set(icon16 "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  elseif(line MATCHES "^icon(32|16):$")
    set(icon "icon${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([.#wrd]+)$" AND icon)
    string(LENGTH "${CMAKE_MATCH_1}" width)
    math(EXPR last "${width} - 1")
    foreach(i RANGE ${last})
      string(SUBSTRING "${CMAKE_MATCH_1}" ${i} 1 c)
      list(FIND letters "${c}" at)
      list(GET indices ${at} index)
      string(APPEND ${icon} "${index},")
    endforeach()
  elseif(line MATCHES "^([a-z]+) = (.*)$")
    set(key_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  else()
    message(FATAL_ERROR "${INPUT}: cannot read line: ${line}")
  endif()
endforeach()

foreach(required signature type flags version variety internal)
  if(NOT DEFINED key_${required})
    message(FATAL_ERROR "${INPUT}: no ${required}")
  endif()
endforeach()
string(REPLACE "." ";" parts "${key_version}")
list(GET parts 0 major)
list(GET parts 1 middle)
list(GET parts 2 minor)
list(FIND varieties "${key_variety}" variety)
if(variety LESS 0)
  message(FATAL_ERROR "${INPUT}: unknown variety ${key_variety}")
endif()
# Icons are optional; a program without them carries null pointers.
foreach(size 32 16)
  if(icon${size} STREQUAL "")
    set(pointer${size} "nullptr")
    continue()
  endif()
  string(REGEX MATCHALL "," commas "${icon${size}}")
  list(LENGTH commas count)
  math(EXPR expected "${size} * ${size}")
  if(NOT count EQUAL expected)
    message(FATAL_ERROR "${INPUT}: icon${size} has ${count} pixels, not ${expected}")
  endif()
  math(EXPR bytes "${size} * ${size}")
  set(array${size} "const uint8 kIcon${size}[${bytes}] = {${icon${size}}};")
  set(pointer${size} "kIcon${size}")
endforeach()

file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.
#include \"ProgramResources.h\"

namespace {
${array32}
${array16}
const kit::AppResources kResources = {
	\"${key_signature}\",
	\"${key_type}\",
	${key_flags},
	{${major}, ${middle}, ${minor}, ${variety}, ${key_internal}, \"\", \"\"},
	${pointer32},
	${pointer16},
};
} // namespace

const kit::AppResources& kit::program_resources()
{
	return kResources;
}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
