# Copies the bundled templates into the program folder's "Ses", leaving alone any template
# already there: the user may have edited it in the designer.
file(GLOB sablony "${ZDROJ}/*.fr3")
file(MAKE_DIRECTORY "${CIL}")
foreach(sablona ${sablony})
  get_filename_component(jmeno "${sablona}" NAME)
  if(NOT EXISTS "${CIL}/${jmeno}")
    file(COPY "${sablona}" DESTINATION "${CIL}")
  endif()
endforeach()
