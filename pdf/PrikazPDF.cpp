#include "pdf/PrikazPDF.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "common/Chyba.h"
#include "db/Databaze.h"
#include "db/Pripojeni.h"
#include "db/Schema.h"
#include "invoices/PrikazBezOkna.h"
#include "isdoc/CteniFaktur.h"
#include "isdoc/ZapisISDOC.h"
#include "pdf/DokladyPdf.h"
#include "settings/Nastaveni.h"

namespace pdf {

namespace {

QString cesta(const QString& c) { return QDir::toNativeSeparators(c); }

// "<number>.pdf", with what a file name cannot hold made '_', as for ISDOC files.
QString jmenoPdf(const QString& cislo) {
  QString jmeno = isdoc::JmenoSouboru(cislo);
  jmeno.chop(QStringLiteral(".isdoc").size());
  return jmeno + QStringLiteral(".pdf");
}

const QString kPrehled = QStringLiteral("Prehled.pdf");

struct Faktura {
  int id;
  QString cislo;
};

std::vector<Faktura> fakturyRoku(db::Pripojeni& pripojeni, int rok) {
  std::vector<Faktura> f;
  db::Prikaz p(pripojeni.spojeni(),
               "SELECT Id, Cislo FROM Faktura WHERE " + db::kRokCisla + " = ? ORDER BY Cislo, Id",
               {QString::number(rok)});
  while (p.dalsi()) f.push_back({int(p.hodnota(0).toLongLong()), p.hodnota(1).toString()});
  return f;
}

}  // namespace

QString Navod() {
  return QStringLiteral(
      "Použití:\n"
      "  Tarvion                                    okno programu\n"
      "  Tarvion --pdf ČÍSLO --output SOUBOR.pdf    jedna faktura jako PDF\n"
      "      --variant KÓD     1 faktura (výchozí), 2 proforma, 3 daňový doklad, 4 dobropis,\n"
      "                        6 dodací list, 10 cenová nabídka\n"
      "      --cash-receipt    příjmový pokladní doklad (jen faktura placená hotově)\n"
      "  Tarvion --pdf-year ROK --output SLOŽKA     každá faktura roku jako ČÍSLO.pdf a přehled\n"
      "                                             Prehled.pdf; --variant jako výše\n"
      "      --force           přepsat soubory, které už existují\n"
      "  Tarvion --isdoc ČÍSLO --output SOUBOR.isdoc    jedna faktura jako ISDOC\n"
      "  Tarvion --isdoc-year ROK --output SLOŽKA       všechny faktury roku jako ISDOC\n"
      "  Tarvion --help                             tento přehled\n"
      "Pracuje se s nastavením, databází a šablonami ve složce programu.\n"
      "Návratový kód: 0 hotovo, 1 chyba (nic neuloženo), 2 chybné argumenty,\n"
      "3 rok uložen jen zčásti.");
}

bool JePrikazPDF(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray a(argv[i]);
    if (a == "--pdf" || a == "--pdf-year" || a.startsWith("--pdf=") || a.startsWith("--pdf-year="))
      return true;
  }
  return false;
}

bool JeNapoveda(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray a(argv[i]);
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

int SpustPrikazPDF(const QStringList& argumenty, const QString& slozkaProgramu, std::FILE* vystup,
                   std::FILE* chyby) {
  const auto chybaPouziti = [chyby](const QString& text) {
    Pis(chyby, text);
    Pis(chyby, Navod());
  };
  QCommandLineParser parser;
  const QCommandLineOption faktura(QStringLiteral("pdf"), {}, QStringLiteral("cislo"));
  const QCommandLineOption rok(QStringLiteral("pdf-year"), {}, QStringLiteral("rok"));
  const QCommandLineOption cil(QStringLiteral("output"), {}, QStringLiteral("cesta"));
  const QCommandLineOption varianta(QStringLiteral("variant"), {}, QStringLiteral("kod"));
  const QCommandLineOption prijmovy(QStringLiteral("cash-receipt"));
  const QCommandLineOption prepsat(QStringLiteral("force"));
  parser.addOptions({faktura, rok, cil, varianta, prijmovy, prepsat});
  const QString chyba =
      ChybaArgumentu(parser, argumenty, faktura, rok, cil, {&faktura, &rok, &cil, &varianta},
                     QStringLiteral("SOUBOR.pdf"));
  if (!chyba.isEmpty()) {
    chybaPouziti(chyba);
    return kPouziti;
  }
  if (parser.isSet(prijmovy) && (parser.isSet(varianta) || parser.isSet(rok))) {
    chybaPouziti(
        QStringLiteral("Příjmový doklad (--cash-receipt) se ukládá jen pro jednu "
                       "fakturu a bez --variant."));
    return kPouziti;
  }
  int kod = 1;
  if (parser.isSet(varianta)) {
    static const QRegularExpression cislo(QStringLiteral("^[0-9]{1,2}$"));
    const QString v = parser.value(varianta);
    kod = cislo.match(v).hasMatch() ? v.toInt() : 0;
    if (!QList<int>{1, 2, 3, 4, 6, 10}.contains(kod)) {
      chybaPouziti(QStringLiteral("„%1“ není varianta dokladu (1, 2, 3, 4, 6 nebo 10).").arg(v));
      return kPouziti;
    }
  }
  int cisloRoku = 0;
  if (parser.isSet(rok)) {
    const QString chybaRoku = ChybaRoku(parser.value(rok), cisloRoku);
    if (!chybaRoku.isEmpty()) {
      chybaPouziti(chybaRoku);
      return kPouziti;
    }
  }
  const bool smiPrepsat = parser.isSet(prepsat);
  const QString vystupniCesta = QFileInfo(parser.value(cil)).absoluteFilePath();

  // Where the files go is checked before anything is read.
  if (parser.isSet(faktura)) {
    const QFileInfo soubor(vystupniCesta);
    if (!soubor.absoluteDir().exists()) {
      Pis(chyby, QStringLiteral("Složka „%1“ neexistuje.").arg(cesta(soubor.absolutePath())));
      return kChyba;
    }
    if (soubor.isDir()) {
      Pis(chyby,
          QStringLiteral("„%1“ je složka; zadejte jméno souboru PDF.").arg(cesta(vystupniCesta)));
      return kChyba;
    }
    if (soubor.exists() && !smiPrepsat) {
      Pis(chyby, QStringLiteral("Soubor „%1“ již existuje. Přepíšete ho přepínačem --force.")
                     .arg(cesta(vystupniCesta)));
      return kChyba;
    }
  } else if (!QFileInfo(vystupniCesta).isDir()) {
    Pis(chyby, QStringLiteral("Složka „%1“ neexistuje.").arg(cesta(vystupniCesta)));
    return kChyba;
  }

  SlozkaBezOkna otevrena;
  const QString proc =
      OtevriSlozkuBezOkna(otevrena, slozkaProgramu, QStringLiteral("Doklady se z faktur ukládají"));
  if (!proc.isEmpty()) {
    Pis(chyby, proc);
    return kChyba;
  }
  db::Pripojeni& spojeni = otevrena.spojeni;
  DokladyPdf doklady(spojeni, otevrena.nastaveni,
                     QDir(slozkaProgramu).filePath(QStringLiteral("Ses")));

  try {
    if (parser.isSet(faktura)) {
      const QString cislo = parser.value(faktura);
      const int id = isdoc::IdFakturyPodleCisla(spojeni, cislo);
      if (id == 0) {
        Pis(chyby, QStringLiteral("Faktura „%1“ v databázi není.").arg(cislo));
        return kChyba;
      }
      if (parser.isSet(prijmovy))
        doklady.ulozPrijmovyDoklad(id, vystupniCesta);
      else
        doklady.ulozDoklad(id, kod, vystupniCesta);
      Pis(vystup, QStringLiteral("Faktura %1 uložena do „%2“.").arg(cislo, cesta(vystupniCesta)));
      return kHotovo;
    }

    const std::vector<Faktura> faktury = fakturyRoku(spojeni, cisloRoku);
    if (faktury.empty()) {
      Pis(chyby, QStringLiteral("V roce %1 není žádná faktura.").arg(cisloRoku));
      return kChyba;
    }
    // Names first, so that nothing is written when a file of the year is in the way.
    const QDir cilovaSlozka(vystupniCesta);
    QSet<QString> pouzita{kPrehled.toCaseFolded()};
    std::vector<QString> jmena;
    for (const Faktura& f : faktury) {
      QString jmeno = jmenoPdf(f.cislo);
      if (pouzita.contains(jmeno.toCaseFolded())) {
        jmeno.chop(4);
        jmeno += QStringLiteral("-%1.pdf").arg(f.id);
      }
      pouzita.insert(jmeno.toCaseFolded());
      jmena.push_back(cilovaSlozka.filePath(jmeno));
    }
    if (!smiPrepsat) {
      int existuje = QFileInfo::exists(cilovaSlozka.filePath(kPrehled)) ? 1 : 0;
      QString prvni = existuje ? cilovaSlozka.filePath(kPrehled) : QString();
      for (const QString& j : jmena)
        if (QFileInfo::exists(j) && existuje++ == 0) prvni = j;
      if (existuje) {
        Pis(chyby, QStringLiteral("Ve složce „%1“ již existuje %2 ze souborů, které by se uložily "
                                  "(např. „%3“). Přepíšete je přepínačem --force.")
                       .arg(cesta(vystupniCesta))
                       .arg(existuje)
                       .arg(QFileInfo(prvni).fileName()));
        return kChyba;
      }
    }

    const int celkem = int(faktury.size());
    PrubehNaVystup prubeh(vystup, celkem);
    int ulozeno = 0;
    QStringList odmitnute;
    for (int i = 0; i < celkem; ++i) {
      try {
        doklady.ulozDoklad(faktury[size_t(i)].id, kod, jmena[size_t(i)]);
        ++ulozeno;
      } catch (const Chyba& c) {
        // A template or a folder at fault fails every invoice: stop before the first is saved.
        if (ulozeno == 0) throw;
        odmitnute << QStringLiteral("Faktura %1: %2").arg(faktury[size_t(i)].cislo, c.text());
      }
      prubeh.hotovo(i + 1);
    }
    doklady.ulozPrehled(cisloRoku, cilovaSlozka.filePath(kPrehled));
    for (const QString& proc : odmitnute) Pis(chyby, proc);
    Pis(vystup, QStringLiteral("Faktury roku %1 uloženy do „%2“: %3 z %4, s přehledem %5.")
                    .arg(cisloRoku)
                    .arg(cesta(vystupniCesta))
                    .arg(ulozeno)
                    .arg(celkem)
                    .arg(kPrehled));
    return odmitnute.isEmpty() ? kHotovo : kCastecne;
  } catch (const Chyba& chyba) {
    Pis(chyby, chyba.text());
    return kChyba;
  }
}

}  // namespace pdf
