# The man page tarvion(1) from the text `Tarvion --help` prints, so the two never differ.
# cmake -DPROGRAM=<Tarvion> -DVERZE=<x.y> -DCIL=<tarvion.1> -P ManStranka.cmake (also makes
# tarvion.1.gz)
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                        ASAN_OPTIONS=detect_leaks=0 TARVION_DATA=/nikde ${PROGRAM} --help
                OUTPUT_VARIABLE text RESULT_VARIABLE kod)
if(NOT kod EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help skončil kódem ${kod}")
endif()
# The last line names this run's folder, not the program's rule.
string(REGEX REPLACE "\nSložka dat nyní:[^\n]*" "" text "${text}")
string(REPLACE "\\" "\\e" text "${text}")
string(REPLACE "-" "\\-" text "${text}")
# A line may not start with a control character.
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
file(WRITE ${CIL}.tmp
  ".TH TARVION 1 \"\" \"Tarvion ${VERZE}\" \"Tarvion\"\n"
  ".SH JMÉNO\n"
  "Tarvion \\- fakturace pro malé české firmy (DPH, tisk dokladů, PDF, ISDOC)\n"
  ".SH POUŽITÍ\n"
  ".nf\n"
  "${text}"
  ".fi\n"
  ".SH SOUBORY\n"
  ".TP\n"
  ".I ~/.local/share/Tarvion/\n"
  "Tarvion.mdb (databáze SQLite), Tarvion.ini (nastavení) a šablony Ses nainstalovaného "
  "programu.\n"
  ".TP\n"
  ".I /usr/share/tarvion/\n"
  "dodané šablony a příručky (Dokumentace/*.html).\n")
file(RENAME ${CIL}.tmp ${CIL})
# Debian keeps man pages compressed: tarvion.1.gz beside it.
execute_process(COMMAND gzip -9nkf ${CIL} RESULT_VARIABLE kod)
if(NOT kod EQUAL 0)
  message(FATAL_ERROR "gzip ${CIL} skončil kódem ${kod}")
endif()
