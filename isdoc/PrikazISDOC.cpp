/*
 * Runs the ISDOC export from the command line. It parses the arguments, checks the output path,
 * then opens the program folder's settings and database without a window. It then exports either
 * one invoice found by its number or every invoice of a year into a folder, and returns an exit
 * status. Failures go to chyby, progress and success to vystup. A Chyba thrown during the export
 * ends as kChyba with its text.
 */
#include "isdoc/PrikazISDOC.h"

#include <QDir>

#include "cli/Argumenty.h"
#include "cli/SlozkaBezOkna.h"
#include "cli/UkladaniRoku.h"
#include "cli/Vystup.h"
#include "common/Chyba.h"
#include "db/Pripojeni.h"
#include "isdoc/CteniFaktur.h"
#include "isdoc/SouboryISDOC.h"
#include "settings/Nastaveni.h"

namespace isdoc {

namespace {

const char* const kNavod =
    "Použití:\n"
    "  Tarvion --isdoc ČÍSLO --output SOUBOR.isdoc    jedna faktura podle čísla\n"
    "  Tarvion --isdoc-year ROK --output SLOŽKA       všechny faktury roku, soubor na fakturu\n"
    "      --force       přepsat soubory, které už existují (jen obyčejné soubory)\n"
    "Úplný přehled: Tarvion --help";

// Used only for paths shown in messages.
QString cesta(const QString& c) { return QDir::toNativeSeparators(c); }

}  // namespace

bool JePrikazISDOC(int argc, const char* const* argv) {
  // True when either of the two options appears among the arguments.
  return cli::JeVolba(argc, argv, {QStringLiteral("isdoc"), QStringLiteral("isdoc-year")});
}

int SpustPrikazISDOC(const QStringList& argumenty, const QString& slozkaProgramu, std::FILE* vystup,
                     std::FILE* chyby) {
  using cli::Pis;
  cli::ArgumentyPrikazu a(QStringLiteral("isdoc"), QStringLiteral("isdoc-year"),
                          QStringLiteral("SOUBOR.isdoc"));
  // A parse error is followed by the usage text and ends with kPouziti, apart from the kChyba of
  // every later failure.
  if (const QString chyba = a.precti(argumenty); !chyba.isEmpty()) {
    Pis(chyby, chyba);
    Pis(chyby, QString::fromUtf8(kNavod));
    return kPouziti;
  }
  const QString& vystupniCesta = a.vystup();

  // Where the file goes is checked before anything is read.
  if (const QString proc = a.chybaVystupu(QStringLiteral("ISDOC")); !proc.isEmpty()) {
    Pis(chyby, proc);
    return kChyba;
  }

  // otevrena holds the connection and settings; spojeni and nastaveni below refer into it, so they
  // stay valid only while it lives.
  cli::SlozkaBezOkna otevrena;
  const QString proc = cli::OtevriSlozkuBezOkna(otevrena, slozkaProgramu,
                                                QStringLiteral("Export ISDOC čte faktury"));
  if (!proc.isEmpty()) {
    Pis(chyby, proc);
    return kChyba;
  }
  db::Pripojeni& spojeni = otevrena.spojeni;
  const TNastaveni& nastaveni = otevrena.nastaveni;

  try {
    if (a.jeJedna()) {
      const QString cislo = a.jedna();
      // IdFakturyPodleCisla returns 0 when no invoice has the number.
      const int id = IdFakturyPodleCisla(spojeni, cislo);
      if (id == 0) {
        Pis(chyby, QStringLiteral("Faktura „%1“ v databázi není.").arg(cislo));
        return kChyba;
      }
      UlozFakturu(spojeni, nastaveni, id, vystupniCesta);
      Pis(vystup, QStringLiteral("Faktura %1 uložena do „%2“.").arg(cislo, cesta(vystupniCesta)));
      return kHotovo;
    }

    // Names first, so that nothing is written when a file of the year is in the way.
    QStringList soubory;
    // These names come from JmenaRoku, as UlozRok's do, so the check covers the files the export
    // will write.
    for (const auto& [id, jmeno] : JmenaRoku(spojeni, a.rok()))
      soubory << QDir(vystupniCesta).filePath(jmeno);
    if (const QString proc =
            cli::ChybaSouboruRoku(a.rok(), vystupniCesta, soubory, {}, a.smiPrepsat());
        !proc.isEmpty()) {
      Pis(chyby, proc);
      return kChyba;
    }

    cli::PrubehNaVystup prubeh(vystup);
    const VysledekRoku v = UlozRok(spojeni, nastaveni, a.rok(), vystupniCesta,
                                   [&](int hotovo, int celkem) { prubeh.hotovo(hotovo, celkem); });
    // No invoice in the year is reported as a failure, even though nothing failed to write.
    if (v.celkem == 0) {
      Pis(chyby, QStringLiteral("V roce %1 není žádná faktura.").arg(a.rok()));
      return kChyba;
    }
    if (!v.duvodZastaveni.isEmpty()) prubeh.zastav();
    return cli::OznamRok(v, a.rok(), vystupniCesta, vystup, chyby);
  } catch (const Chyba& chyba) {
    Pis(chyby, chyba.text());
    return kChyba;
  }
}

}  // namespace isdoc
