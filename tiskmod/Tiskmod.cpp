/*
 * Holds the entry points with C linkage that the host program calls. Each one copies its borrowed
 * UTF-16 arguments into the shared StavModulu and then opens a modal window that reads them from
 * there, all inside BezpecnyPrikaz. The file also provides the module's title for messages and a
 * version string that the module allocates and UvolniRetezecDLL frees.
 */
#include "tiskmod/Tiskmod.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstring>

#include "db/Pripojeni.h"
#include "tiskmod/FRMSestavaADO_f.h"
#include "tiskmod/FRMSestavaUNI_f.h"
#include "tiskmod/StavModulu.h"
#include "ui/BezpecnyPrikaz.h"
#include "ui/Dialogy.h"

namespace {
// A null pointer gives a null QString, which counts as empty.
QString text(const char16_t* retezec) { return retezec ? QString::fromUtf16(retezec) : QString(); }
}  // namespace

StavModulu& stavModulu() {
  // Created on first use and kept between calls, so fields a call does not set keep their earlier
  // values: SestavaADO leaves ZavritPoAkci as it was, and SestavaUNI leaves DotazSestavy.
  static StavModulu stav;
  return stav;
}

QString TitulekModulu(const QString& cestaProgramu) {
  QString nazev = QFileInfo(cestaProgramu).fileName();
  const qsizetype tecka = nazev.indexOf(u'.');
  if (tecka >= 0) nazev.truncate(tecka);
  // "PRINT.DAT.EXE" gives "Print"; an empty name gives an empty title.
  return nazev.left(1) + nazev.mid(1).toLower();
}

QString TitulekModulu() {
  // Worked out once, on the first call.
  static const QString titulek = TitulekModulu(QCoreApplication::applicationFilePath());
  return titulek;
}

extern "C" {

void SestavaADO(QWidget* vlastnik, const char16_t* slozka, const char16_t* soubor,
                const char16_t* pozadavek, const char16_t* dotaz, int32_t povolitUpravy,
                TarvionSpojeni* spojeni) {
  // Nothing may unwind into the caller, which may not be C++ at all.
  BezpecnyPrikaz(
      [&] {
        StavModulu& stav = stavModulu();
        // A null or empty folder becomes "Ses".
        stav.SlozkaSestav = text(slozka).isEmpty() ? QStringLiteral("Ses") : text(slozka);
        stav.SouborSestavy = text(soubor);
        stav.PromenneSestavy = text(pozadavek);
        stav.DotazSestavy = text(dotaz);
        stav.Pripojeni = spojeni ? &db::zModulu(spojeni) : nullptr;
        // The top-level window of the caller's widget owns the report window.
        TFRMSestavaADO okno(vlastnik ? vlastnik->window() : nullptr, stav);
        okno.nastavUpravy(povolitUpravy != 0);
        // Blocks until the window closes; the window lives on the stack and is destroyed on
        // return.
        Dialogy::spustModalne(okno);
      },
      TitulekModulu());
}

void SestavaUNI(QWidget* vlastnik, const char16_t* slozka, const char16_t* pozadavek,
                int32_t povolitUpravy, int32_t zavritPoAkci, TarvionSpojeni* spojeni) {
  BezpecnyPrikaz(
      [&] {
        StavModulu& stav = stavModulu();
        stav.SlozkaSestav = text(slozka).isEmpty() ? QStringLiteral("Ses") : text(slozka);
        // The manager works over the whole folder, so no single template is set.
        stav.SouborSestavy.clear();
        stav.PromenneSestavy = text(pozadavek);
        stav.ZavritPoAkci = zavritPoAkci != 0;
        stav.Pripojeni = spojeni ? &db::zModulu(spojeni) : nullptr;
        TFRMSestavaUNI okno(vlastnik ? vlastnik->window() : nullptr, stav);
        okno.nastavUpravy(povolitUpravy != 0);
        Dialogy::spustModalne(okno);
      },
      TitulekModulu());
}

void OznaceniVerzeDLL(char16_t** vysledek) {
  // A null pointer does nothing.
  if (!vysledek) return;
  UvolniRetezecDLL(*vysledek);
  static const char16_t verze[] = u"2018-06-11";
  *vysledek = new char16_t[sizeof verze / sizeof verze[0]];
  std::memcpy(*vysledek, verze, sizeof verze);
}

// delete[] of a null pointer does nothing.
void UvolniRetezecDLL(char16_t* retezec) { delete[] retezec; }
}
