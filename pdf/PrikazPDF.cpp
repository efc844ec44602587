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
  db::Prikaz p(pripojeni,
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
      "  Tarvion --isdoc ČÍSLO --output SOUBOR.isdoc    jedna faktura jako ISDOC\n"
      "  Tarvion --isdoc-year ROK --output SLOŽKA       všechny faktury roku jako ISDOC\n"
      "      --force           přepsat soubory, které už existují (u všech příkazů výše);\n"
      "                        nahrazuje se jen obyčejný soubor, nikdy složka ani zařízení\n"
      "  Tarvion --help                             tento přehled\n"
      "Pracuje se s nastavením, databází a šablonami ve složce programu. Soubor se uloží\n"
      "celý, nebo vůbec; při chybě zůstane původní.\n"
      "Návratový kód: 0 hotovo, 1 chyba (nic neuloženo), 2 chybné argumenty,\n"
      "3 rok uložen jen zčásti (některé faktury nebo soubory chybí).");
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

QString ChybaArgumentuOkna(int argc, const char* const* argv) {
  // Qt's own options of a window application, as QGuiApplication and QApplication read them.
  static const QSet<QByteArray> sHodnotou{"platform",        "platformpluginpath",
                                          "platformtheme",   "plugin",
                                          "qwindowgeometry", "qwindowtitle",
                                          "qwindowicon",     "style",
                                          "stylesheet",      "session",
                                          "display",         "geometry"};
  static const QSet<QByteArray> bezHodnoty{"reverse", "nograb", "dograb", "sync", "widgetcount"};
  static const QSet<QByteArray> prikazu{"output", "variant", "cash-receipt", "force"};
  for (int i = 1; i < argc; ++i) {
    const QByteArray a(argv[i]);
    const QString text = QString::fromLocal8Bit(a);
    if (!a.startsWith('-') || a == "-" || a == "--")
      return QStringLiteral("Nečekaný argument „%1“.").arg(text);
    const QByteArray jmeno = a.mid(a.startsWith("--") ? 2 : 1).split('=').first();
    if (prikazu.contains(jmeno))
      return QStringLiteral(
                 "Přepínač „%1“ platí jen s --pdf, --pdf-year, --isdoc nebo "
                 "--isdoc-year.")
          .arg(text.section(u'=', 0, 0));
    if (bezHodnoty.contains(jmeno)) continue;
    if (sHodnotou.contains(jmeno)) {
      if (!a.contains('=')) ++i;  // its value
      continue;
    }
    return QStringLiteral("Neznámý přepínač „%1“.").arg(text.section(u'=', 0, 0));
  }
  return {};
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
  if (const QString proc =
          ChybaVystupu(vystupniCesta, parser.isSet(faktura), smiPrepsat, QStringLiteral("PDF"));
      !proc.isEmpty()) {
    Pis(chyby, proc);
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
    {
      QStringList soubory = QStringList(jmena.begin(), jmena.end());
      soubory.prepend(cilovaSlozka.filePath(kPrehled));
      const QString proc = ChybaCilu(vystupniCesta, soubory, smiPrepsat);
      if (!proc.isEmpty()) {
        Pis(chyby, proc);
        return kChyba;
      }
    }

    const int celkem = int(faktury.size());
    PrubehNaVystup prubeh(vystup, celkem);
    int ulozeno = 0;
    QStringList odmitnute;
    QString chybaZapisu;  // the first file that could not be written
    bool zastaveno = false;
    for (int i = 0; i < celkem && !zastaveno; ++i) {
      try {
        doklady.ulozDoklad(faktury[size_t(i)].id, kod, jmena[size_t(i)]);
        ++ulozeno;
      } catch (const ChybaZapisu& c) {
        // A full disk fails every file after it the same way.
        if (ulozeno == 0) throw;
        chybaZapisu = c.text();
        zastaveno = true;
        break;
      } catch (const Chyba& c) {
        // A template or a folder at fault fails every invoice: stop before the first is saved.
        if (ulozeno == 0) throw;
        odmitnute << QStringLiteral("Faktura %1: %2").arg(faktury[size_t(i)].cislo, c.text());
      }
      prubeh.hotovo(i + 1);
    }
    if (zastaveno) prubeh.zastav();
    bool sPrehledem = false;
    if (!zastaveno) {
      try {
        doklady.ulozPrehled(cisloRoku, cilovaSlozka.filePath(kPrehled));
        sPrehledem = true;
      } catch (const Chyba& c) {
        // The invoices are saved: say so, and what is missing.
        chybaZapisu = c.text();
      }
    }
    for (const QString& proc : odmitnute) Pis(chyby, proc);
    if (!chybaZapisu.isEmpty()) {
      Pis(chyby, chybaZapisu);
      Pis(chyby, zastaveno ? QStringLiteral("Ukládání se zastavilo; další faktury roku ani přehled "
                                            "%1 nejsou uloženy.")
                                 .arg(kPrehled)
                           : QStringLiteral("Přehled %1 není uložen.").arg(kPrehled));
    }
    Pis(vystup, QStringLiteral("Faktury roku %1 uloženy do „%2“: %3 z %4%5.")
                    .arg(cisloRoku)
                    .arg(cesta(vystupniCesta))
                    .arg(ulozeno)
                    .arg(celkem)
                    .arg(sPrehledem ? QStringLiteral(", s přehledem ") + kPrehled : QString()));
    return odmitnute.isEmpty() && chybaZapisu.isEmpty() ? kHotovo : kCastecne;
  } catch (const Chyba& chyba) {
    Pis(chyby, chyba.text());
    return kChyba;
  }
}

}  // namespace pdf
