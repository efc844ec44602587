#pragma once
// A module of the program (a shared library beside its others) loaded on first use: a piece
// whose library is large and seldom needed stays out of every start.
#include <QString>

// The address of the entry point vstup of the module (a file name such as
// "libtarvion_postgres.so"), looked for in the folder of the library holding znacka (an object
// of the caller's library), loaded once and kept for the run. Null with the reason in duvod.
void* VstupModulu(const char* modul, const char* vstup, const void* znacka, QString* duvod);
