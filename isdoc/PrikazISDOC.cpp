#include "isdoc/PrikazISDOC.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "db/Databaze.h"
#include "db/Pripojeni.h"
#include "invoices/PrikazBezOkna.h"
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

QString cesta(const QString& c) { return QDir::toNativeSeparators(c); }

}  // namespace

bool JePrikazISDOC(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray a(argv[i]);
    if (a == "--isdoc" || a == "--isdoc-year" || a.startsWith("--isdoc=") ||
        a.startsWith("--isdoc-year="))
      return true;
  }
  return false;
}

int SpustPrikazISDOC(const QStringList& argumenty, const QString& slozkaProgramu, std::FILE* vystup,
                     std::FILE* chyby) {
  const auto chybaPouziti = [chyby](const QString& text) {
    Pis(chyby, text);
    Pis(chyby, QString::fromUtf8(kNavod));
  };
  QCommandLineParser parser;
  const QCommandLineOption faktura(QStringLiteral("isdoc"), {}, QStringLiteral("cislo"));
  const QCommandLineOption rok(QStringLiteral("isdoc-year"), {}, QStringLiteral("rok"));
  const QCommandLineOption cil(QStringLiteral("output"), {}, QStringLiteral("cesta"));
  const QCommandLineOption prepsat(QStringLiteral("force"));
  parser.addOptions({faktura, rok, cil, prepsat});
  const QString chyba = ChybaArgumentu(parser, argumenty, faktura, rok, cil, {&faktura, &rok, &cil},
                                       QStringLiteral("SOUBOR.isdoc"));
  if (!chyba.isEmpty()) {
    chybaPouziti(chyba);
    return kPouziti;
  }
  int cisloRoku = 0;
  if (parser.isSet(rok)) {
    const QString chybaRoku = ChybaRoku(parser.value(rok), cisloRoku);
    if (!chybaRoku.isEmpty()) {
      chybaPouziti(chybaRoku);
      return kPouziti;
    }
  }
  const QString vystupniCesta = QFileInfo(parser.value(cil)).absoluteFilePath();
  const bool smiPrepsat = parser.isSet(prepsat);

  // Where the file goes is checked before anything is read.
  if (const QString proc =
          ChybaVystupu(vystupniCesta, parser.isSet(faktura), smiPrepsat, QStringLiteral("ISDOC"));
      !proc.isEmpty()) {
    Pis(chyby, proc);
    return kChyba;
  }

  SlozkaBezOkna otevrena;
  const QString proc =
      OtevriSlozkuBezOkna(otevrena, slozkaProgramu, QStringLiteral("Export ISDOC čte faktury"));
  if (!proc.isEmpty()) {
    Pis(chyby, proc);
    return kChyba;
  }
  db::Pripojeni& spojeni = otevrena.spojeni;
  const TNastaveni& nastaveni = otevrena.nastaveni;

  try {
    if (parser.isSet(faktura)) {
      const QString cislo = parser.value(faktura);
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
    for (const auto& [id, jmeno] : JmenaRoku(spojeni, cisloRoku))
      soubory << QDir(vystupniCesta).filePath(jmeno);
    if (soubory.isEmpty()) {
      Pis(chyby, QStringLiteral("V roce %1 není žádná faktura.").arg(cisloRoku));
      return kChyba;
    }
    const QString proc = ChybaCilu(vystupniCesta, soubory, smiPrepsat);
    if (!proc.isEmpty()) {
      Pis(chyby, proc);
      return kChyba;
    }

    std::unique_ptr<PrubehNaVystup> prubeh;
    const VysledekRoku v =
        UlozRok(spojeni, nastaveni, cisloRoku, vystupniCesta, [&](int hotovo, int celkem) {
          if (!prubeh) prubeh = std::make_unique<PrubehNaVystup>(vystup, celkem);
          prubeh->hotovo(hotovo);
        });
    if (v.celkem == 0) {
      Pis(chyby, QStringLiteral("V roce %1 není žádná faktura.").arg(cisloRoku));
      return kChyba;
    }
    for (const QString& proc : v.odmitnute) Pis(chyby, proc);
    if (!v.chybaZapisu.isEmpty()) {
      if (prubeh) prubeh->zastav();
      Pis(chyby, v.chybaZapisu);
      if (v.ulozeno == 0) return kChyba;
      Pis(chyby, QStringLiteral("Ukládání se zastavilo; další faktury roku nejsou uloženy."));
    }
    Pis(vystup, QStringLiteral("Faktury roku %1 uloženy do „%2“: %3 z %4.")
                    .arg(cisloRoku)
                    .arg(cesta(vystupniCesta))
                    .arg(v.ulozeno)
                    .arg(v.celkem));
    return v.odmitnute.isEmpty() && v.chybaZapisu.isEmpty() ? kHotovo : kCastecne;
  } catch (const Chyba& chyba) {
    Pis(chyby, chyba.text());
    return kChyba;
  }
}

}  // namespace isdoc
