#include "isdoc/PrikazISDOC.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

#include "db/Databaze.h"
#include "db/Pripojeni.h"
#include "invoices/SlozkaBezOkna.h"
#include "isdoc/CteniFaktur.h"
#include "isdoc/SouboryISDOC.h"
#include "settings/Nastaveni.h"

namespace isdoc {

namespace {

const char* const kNavod =
    "Použití:\n"
    "  Tarvion --isdoc ČÍSLO --output SOUBOR.isdoc    jedna faktura podle čísla\n"
    "  Tarvion --isdoc-year ROK --output SLOŽKA       všechny faktury roku, soubor na fakturu";

void pis(std::FILE* kam, const QString& text, bool radek = true) {
  const QByteArray b = (radek ? text + QLatin1Char('\n') : text).toUtf8();
  std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), kam);
  std::fflush(kam);
}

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
    pis(chyby, text);
    pis(chyby, QString::fromUtf8(kNavod));
  };
  QCommandLineParser parser;
  const QCommandLineOption faktura(QStringLiteral("isdoc"), {}, QStringLiteral("cislo"));
  const QCommandLineOption rok(QStringLiteral("isdoc-year"), {}, QStringLiteral("rok"));
  const QCommandLineOption cil(QStringLiteral("output"), {}, QStringLiteral("cesta"));
  parser.addOptions({faktura, rok, cil});
  if (!parser.parse(argumenty)) {
    chybaPouziti(ChybaArgumentu(parser));
    return kPouziti;
  }
  if (!parser.positionalArguments().isEmpty()) {
    chybaPouziti(QStringLiteral("Nečekaný argument „%1“.").arg(parser.positionalArguments()[0]));
    return kPouziti;
  }
  if (parser.isSet(faktura) == parser.isSet(rok)) {
    chybaPouziti(QStringLiteral("Zadejte buď --isdoc, nebo --isdoc-year."));
    return kPouziti;
  }
  for (const QCommandLineOption* o : {&faktura, &rok, &cil})
    if (parser.values(*o).size() > 1) {
      chybaPouziti(QStringLiteral("Přepínač --%1 je zadán víckrát.").arg(o->names()[0]));
      return kPouziti;
    }
  if (!parser.isSet(cil) || parser.value(cil).isEmpty()) {
    chybaPouziti(parser.isSet(faktura) ? QStringLiteral("Chybí --output SOUBOR.isdoc.")
                                       : QStringLiteral("Chybí --output SLOŽKA."));
    return kPouziti;
  }
  int cisloRoku = 0;
  if (parser.isSet(rok)) {
    static const QRegularExpression ctyriCislice(QStringLiteral("^[0-9]{4}$"));
    if (!ctyriCislice.match(parser.value(rok)).hasMatch()) {
      chybaPouziti(QStringLiteral("„%1“ není rok (čtyři číslice).").arg(parser.value(rok)));
      return kPouziti;
    }
    cisloRoku = parser.value(rok).toInt();
  }
  const QString vystupniCesta = QFileInfo(parser.value(cil)).absoluteFilePath();

  SlozkaBezOkna otevrena;
  const QString proc =
      OtevriSlozkuBezOkna(otevrena, slozkaProgramu, QStringLiteral("Export ISDOC čte faktury"));
  if (!proc.isEmpty()) {
    pis(chyby, proc);
    return kChyba;
  }
  db::Pripojeni& spojeni = otevrena.spojeni;
  const TNastaveni& nastaveni = otevrena.nastaveni;

  try {
    if (parser.isSet(faktura)) {
      const QString cislo = parser.value(faktura);
      const int id = IdFakturyPodleCisla(spojeni, cislo);
      if (id == 0) {
        pis(chyby, QStringLiteral("Faktura „%1“ v databázi není.").arg(cislo));
        return kChyba;
      }
      UlozFakturu(spojeni, nastaveni, id, vystupniCesta);
      pis(vystup, QStringLiteral("Faktura %1 uložena do „%2“.").arg(cislo, cesta(vystupniCesta)));
      return kHotovo;
    }

    // A terminal shows one line that counts up; a log gets a line per percent.
    const bool terminal = isatty(fileno(vystup)) == 1;
    int posledniProcento = -1;
    const VysledekRoku v =
        UlozRok(spojeni, nastaveni, cisloRoku, vystupniCesta, [&](int hotovo, int celkem) {
          const QString stav = QStringLiteral("%1/%2").arg(hotovo).arg(celkem);
          if (terminal) {
            pis(vystup, QLatin1Char('\r') + stav, hotovo == celkem);
            return;
          }
          const int procento = static_cast<int>(qint64(hotovo) * 100 / celkem);
          if (procento != posledniProcento || hotovo == celkem) pis(vystup, stav);
          posledniProcento = procento;
        });
    if (v.celkem == 0) {
      pis(chyby, QStringLiteral("V roce %1 není žádná faktura.").arg(cisloRoku));
      return kChyba;
    }
    for (const QString& proc : v.odmitnute) pis(chyby, proc);
    pis(vystup, QStringLiteral("Faktury roku %1 uloženy do „%2“: %3 z %4.")
                    .arg(cisloRoku)
                    .arg(cesta(vystupniCesta))
                    .arg(v.ulozeno)
                    .arg(v.celkem));
    return v.odmitnute.isEmpty() ? kHotovo : kCastecne;
  } catch (const Chyba& chyba) {
    pis(chyby, chyba.text());
    return kChyba;
  }
}

}  // namespace isdoc
