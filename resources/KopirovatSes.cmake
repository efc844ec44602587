# Brings the bundled templates into the program folder's "Ses" (cmake -DZDROJ=<Ses> -DCIL=<Ses>
# [-DSEZNAM=<list>] -P), by the rule the program follows for its data folder
# (common/SablonyDodane.h): a missing template is copied; one whose bytes are an earlier
# bundled version, listed in SablonyDodane.txt, is replaced; any other (the user may have
# edited it in the designer) is left alone, as is a symbolic link.
cmake_policy(VERSION 3.25)
if(NOT SEZNAM)
  set(SEZNAM "${ZDROJ}/../SablonyDodane.txt")
endif()
file(STRINGS "${SEZNAM}" vydane REGEX "^[0-9a-f]+  [^;]+$")
file(GLOB sablony "${ZDROJ}/*.fr3")
file(MAKE_DIRECTORY "${CIL}")
foreach(sablona ${sablony})
  get_filename_component(jmeno "${sablona}" NAME)
  set(cil "${CIL}/${jmeno}")
  if(IS_SYMLINK "${cil}" OR IS_DIRECTORY "${cil}")
    continue()
  elseif(NOT EXISTS "${cil}")
    file(COPY "${sablona}" DESTINATION "${CIL}")
    continue()
  endif()
  file(SHA256 "${cil}" stara)
  file(SHA256 "${sablona}" nova)
  if(NOT stara STREQUAL nova AND "${stara}  ${jmeno}" IN_LIST vydane)
    # Whole or not at all: a copy beside it, then renamed over it.
    set(docasna "${CIL}/.${jmeno}.novy")
    file(COPY_FILE "${sablona}" "${docasna}")
    file(RENAME "${docasna}" "${cil}")
  endif()
endforeach()
