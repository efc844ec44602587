#pragma once
// The report module's entry points, by these names with C linkage. Strings are UTF-16 and
// borrowed for the call; a null string is an empty text. The one string the module returns
// is its own and goes back through UvolniRetezecDLL.
#include <cstdint>

class QWidget;
typedef struct TarvionSpojeni TarvionSpojeni;

extern "C" {
// The report window over one template of the folder (empty: "Ses"), modal; returns when
// it closes. vlastnik: the caller's window, owner of the module's windows.
void SestavaADO(QWidget* vlastnik, const char16_t* slozka, const char16_t* soubor,
                const char16_t* pozadavek, const char16_t* dotaz, int32_t povolitUpravy,
                TarvionSpojeni* spojeni);
// The template manager over the folder, modal.
void SestavaUNI(QWidget* vlastnik, const char16_t* slozka, const char16_t* pozadavek,
                int32_t povolitUpravy, int32_t zavritPoAkci, TarvionSpojeni* spojeni);
// Stores the module's version designation in *vysledek, releasing what it held (a string of
// this module or null).
void OznaceniVerzeDLL(char16_t** vysledek);
void UvolniRetezecDLL(char16_t* retezec);
}
