/*
 * Writes invoices from the database as PDF files from the command line, with no window. It also
 * decides whether arguments meant for the window are acceptable. SpustPrikazPDF first parses and
 * cross-checks the options and checks the output path. It then opens the data folder and its
 * database, and writes either one document for one invoice or every invoice of a year plus a
 * Prehled.pdf summary. For a year, every file name is worked out and checked before the first file
 * is written. The summary is attempted only when the year was not stopped, and cli::OznamRok picks
 * the exit code from the result.
 */
#include "pdf/PrikazPDF.h"

#include <QCommandLineOption>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <exception>
#include <memory>

#include "cli/Argumenty.h"
#include "cli/JmenaSouboru.h"
#include "cli/SlozkaBezOkna.h"
#include "cli/UkladaniRoku.h"
#include "cli/Vystup.h"
#include "common/Chyba.h"
#include "common/UlozeniSouboru.h"
#include "db/Pripojeni.h"
#include "db/Schema.h"
#include "documents/DanovyDoklad.h"
#include "isdoc/CteniFaktur.h"
#include "isdoc/ZapisISDOC.h"
#include "pdf/DokladyPdf.h"
#include "report/PdfZapis.h"

namespace pdf {

namespace {

// Paths in messages use the platform's separators.
QString cesta(const QString& c) { return QDir::toNativeSeparators(c); }

// "<number>.pdf", with what a file name cannot hold made '_', as for ISDOC files.
QString jmenoPdf(const QString& cislo) {
  QString jmeno = isdoc::JmenoSouboru(cislo);
  // chop removes as many trailing characters as ".isdoc" has (six) without looking at them, so
  // this relies on isdoc::JmenoSouboru ending every name with that suffix.
  jmeno.chop(QStringLiteral(".isdoc").size());
  return jmeno + QStringLiteral(".pdf");
}

// Also passed to cli::RozlisenaJmena as a reserved name, so no invoice file can take the summary's
// name.
const QString kPrehled = QStringLiteral("Prehled.pdf");

// One invoice of the year: its database Id and its number as text.
struct Faktura {
  int id;
  QString cislo;
};

// The year is bound as a text parameter against the db::kRokCisla expression. Rows come ordered by
// number, and by Id among equal numbers, so files and progress follow invoice numbers in a stable
// order.
std::vector<Faktura> fakturyRoku(db::Pripojeni& pripojeni, int rok) {
  std::vector<Faktura> f;
  db::Prikaz p(pripojeni,
               "SELECT Id, Cislo FROM Faktura WHERE " + db::kRokCisla + " = ? ORDER BY Cislo, Id",
               {QString::number(rok)});
  while (p.dalsi()) f.push_back({int(p.hodnota(0).toLongLong()), p.hodnota(1).toString()});
  return f;
}

}  // namespace

// Czech usage text; SpustPrikazPDF prints it to the error stream after any argument error.
QString Navod() {
  return QStringLiteral(
      "Použití:\n"
      "  Tarvion                                    okno programu\n"
      "  Tarvion --pdf ČÍSLO --output SOUBOR.pdf    jedna faktura jako PDF\n"
      "      --variant KÓD     1 faktura (výchozí), 2 proforma, 3 daňový doklad, 4 dobropis,\n"
      "                        6 dodací list, 10 cenová nabídka\n"
      "      --cash-receipt    příjmový pokladní doklad (jen faktura placená hotově)\n"
      "      --reminder        upomínka k neuhrazené faktuře po splatnosti; zapíše se\n"
      "                        do faktury jako poslední upomínka\n"
      "  Tarvion --pdf-year ROK --output SLOŽKA     každá faktura roku jako ČÍSLO.pdf a přehled\n"
      "                                             Prehled.pdf; --variant jako výše\n"
      "  Tarvion --isdoc ČÍSLO --output SOUBOR.isdoc    jedna faktura jako ISDOC\n"
      "  Tarvion --isdoc-year ROK --output SLOŽKA       všechny faktury roku jako ISDOC\n"
      "      --force           přepsat soubory, které už existují (u všech příkazů výše);\n"
      "                        nahrazuje se jen obyčejný soubor, nikdy složka ani zařízení\n"
      "  Tarvion --backup SOUBOR                    záloha databáze (i za běhu programu);\n"
      "                                             --force přepíše existující soubor\n"
      "  Tarvion --import-statement SOUBOR          načte bankovní výpis (GPC/ABO nebo camt.053)\n"
      "                        a příchozí platby spáruje s fakturami podle variabilního\n"
      "                        symbolu; vypíše souhrn a pohyby, které čekají na rozhodnutí\n"
      "  Tarvion --init-server postgresql://UŽIVATEL@SERVER/DATABÁZE\n"
      "                        založí databázi faktur v prázdné databázi serveru PostgreSQL\n"
      "                        (heslo jen v ~/.pgpass nebo PGPASSFILE)\n"
      "  Tarvion --copy-to postgresql://UŽIVATEL@SERVER/DATABÁZE\n"
      "                        zkopíruje faktury s položkami a bankovní výpisy s jejich\n"
      "                        pohyby z Tarvion.mdb do databáze serveru založené\n"
      "                        --init-server, v níž ještě nejsou žádné faktury ani výpisy\n"
      "  Tarvion --help                             tento přehled a použitá složka dat\n"
      "  --data-dir SLOŽKA     data (Tarvion.mdb, Tarvion.ini, šablony Ses) v této složce\n"
      "                        (u okna i u všech příkazů); místo volby lze nastavit\n"
      "                        proměnnou prostředí TARVION_DATA\n"
      "Složka dat: zadaná volbou --data-dir, jinak proměnnou TARVION_DATA, jinak složka\n"
      "programu, lze-li do ní zapisovat (přenosná kopie), jinak u nainstalovaného programu\n"
      "~/.local/share/Tarvion (XDG_DATA_HOME/Tarvion); dodané šablony se tam zkopírují\n"
      "při prvním spuštění, neupravené se nahradí novější verzí a upravené se nikdy\n"
      "nepřepíšou. Soubor se uloží celý, nebo vůbec; při chybě zůstane původní.\n"
      "Návratový kód: 0 hotovo, 1 chyba (nic neuloženo), 2 chybné argumenty,\n"
      "3 rok uložen jen zčásti (některé faktury nebo soubory chybí).");
}

// True when cli::JeVolba finds --pdf or --pdf-year among the arguments.
bool JePrikazPDF(int argc, const char* const* argv) {
  return cli::JeVolba(argc, argv, {QStringLiteral("pdf"), QStringLiteral("pdf-year")});
}

bool JeNapoveda(int argc, const char* const* argv) {
  // Starts at 1 to skip the program name. Only an exact match counts, so "--help=x" does not ask
  // for help.
  for (int i = 1; i < argc; ++i) {
    const QByteArray a(argv[i]);
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

// Returns the first problem found, or an empty string. For example, "-style fusion" passes:
// "style" takes a value and "fusion" is skipped as that value. "--output x" fails, because output
// belongs to the commands. "fusion" on its own is an unexpected argument.
QString ChybaArgumentuOkna(int argc, const char* const* argv) {
  // Qt's own options of a window application, as QGuiApplication and QApplication read them.
  static const QSet<QByteArray> sHodnotou{"platform",        "platformpluginpath",
                                          "platformtheme",   "plugin",
                                          "qwindowgeometry", "qwindowtitle",
                                          "qwindowicon",     "style",
                                          "stylesheet",      "session",
                                          "display",         "geometry"};
  static const QSet<QByteArray> bezHodnoty{"reverse", "nograb", "dograb", "sync", "widgetcount"};
  static const QSet<QByteArray> prikazu{"output", "variant", "cash-receipt", "reminder", "force"};
  for (int i = 1; i < argc; ++i) {
    const QByteArray a(argv[i]);
    const QString text = QString::fromLocal8Bit(a);
    // Anything not starting with '-', and a bare "-" or "--", is refused outright.
    if (!a.startsWith('-') || a == "-" || a == "--")
      return QStringLiteral("Nečekaný argument „%1“.").arg(text);
    // Drops one or two leading dashes and anything from '=' on, so "--variant=3" and "-variant"
    // both give "variant".
    const QByteArray jmeno = a.mid(a.startsWith("--") ? 2 : 1).split('=').first();
    if (prikazu.contains(jmeno))
      return QStringLiteral(
                 "Přepínač „%1“ platí jen s --pdf, --pdf-year, --isdoc nebo "
                 "--isdoc-year.")
          .arg(text.section(u'=', 0, 0));
    if (bezHodnoty.contains(jmeno)) continue;
    if (sHodnotou.contains(jmeno)) {
      // With no "=value", the next argument is the value and is skipped. If the option is last, i
      // passes argc and the loop simply ends.
      if (!a.contains('=')) ++i;  // its value
      continue;
    }
    // The message shows only the part before '=', so the option's value is not echoed.
    return QStringLiteral("Neznámý přepínač „%1“.").arg(text.section(u'=', 0, 0));
  }
  return {};
}

// Returns kPouziti for bad arguments and kChyba for failures before any file exists. The
// single-invoice paths return kHotovo on success; the year path returns whatever cli::OznamRok
// gives.
int SpustPrikazPDF(const QStringList& argumenty, const QString& slozkaProgramu, std::FILE* vystup,
                   std::FILE* chyby) {
  using cli::Pis;
  cli::ArgumentyPrikazu a(QStringLiteral("pdf"), QStringLiteral("pdf-year"),
                          QStringLiteral("SOUBOR.pdf"));
  const QCommandLineOption varianta(QStringLiteral("variant"), {}, QStringLiteral("kod"));
  const QCommandLineOption prijmovy(QStringLiteral("cash-receipt"));
  const QCommandLineOption upominka(QStringLiteral("reminder"));
  a.pridej(varianta, true);
  a.pridej(prijmovy, false);
  a.pridej(upominka, false);
  // 1 is the plain invoice variant and stays in force when --variant is absent. The check below
  // overwrites it.
  int kod = 1;
  // The extra check runs after parsing and returns Czech error text or empty. The reminder's
  // conflicts are tested first, then the cash receipt's, then the variant code itself.
  const QString chyba = a.precti(argumenty, [&]() -> QString {
    if (a.jeZadana(upominka) && (a.jeZadana(varianta) || a.jeZadana(prijmovy) || !a.jeJedna()))
      return QStringLiteral(
          "Upomínka (--reminder) se ukládá jen pro jednu fakturu, bez --variant a bez "
          "--cash-receipt.");
    if (a.jeZadana(prijmovy) && (a.jeZadana(varianta) || !a.jeJedna()))
      return QStringLiteral(
          "Příjmový doklad (--cash-receipt) se ukládá jen pro jednu fakturu a bez --variant.");
    if (a.jeZadana(varianta)) {
      static const QRegularExpression cislo(QStringLiteral("^[0-9]{1,2}$"));
      const QString v = a.hodnota(varianta);
      // The regex admits one or two digits only. "03" becomes 3 and is accepted, while "100" and
      // "abc" become 0 and fall through to the error. "5" passes the regex but is not in the list.
      kod = cislo.match(v).hasMatch() ? v.toInt() : 0;
      if (!QList<int>{1, 2, 3, 4, 6, 10}.contains(kod))
        return QStringLiteral("„%1“ není varianta dokladu (1, 2, 3, 4, 6 nebo 10).").arg(v);
    }
    return {};
  });
  // An argument error prints the reason and then the whole usage text.
  if (!chyba.isEmpty()) {
    Pis(chyby, chyba);
    Pis(chyby, Navod());
    return kPouziti;
  }
  const QString& vystupniCesta = a.vystup();

  // Where the files go is checked before anything is read.
  if (const QString proc = a.chybaVystupu(QStringLiteral("PDF")); !proc.isEmpty()) {
    Pis(chyby, proc);
    return kChyba;
  }

  // Opening the data folder without a window yields a reason on failure; the connection and
  // settings are used only after that succeeds.
  cli::SlozkaBezOkna otevrena;
  const QString proc = cli::OtevriSlozkuBezOkna(otevrena, slozkaProgramu,
                                                QStringLiteral("Doklady se z faktur ukládají"));
  if (!proc.isEmpty()) {
    Pis(chyby, proc);
    return kChyba;
  }
  db::Pripojeni& spojeni = otevrena.spojeni;
  DokladyPdf doklady(spojeni, otevrena.nastaveni,
                     QDir(slozkaProgramu).filePath(QStringLiteral("Ses")));

  try {
    if (a.jeJedna()) {
      const QString cislo = a.jedna();
      // An id of 0 means no invoice has this number.
      const int id = isdoc::IdFakturyPodleCisla(spojeni, cislo);
      if (id == 0) {
        Pis(chyby, QStringLiteral("Faktura „%1“ v databázi není.").arg(cislo));
        return kChyba;
      }
      // The earlier check guarantees a reminder comes without a variant or cash receipt, so it
      // takes its own save path and message.
      if (a.jeZadana(upominka)) {
        doklady.ulozUpominku(id, vystupniCesta);
        Pis(vystup, QStringLiteral("Upomínka k faktuře %1 uložena do „%2“.")
                        .arg(cislo, cesta(vystupniCesta)));
        return kHotovo;
      }
      if (a.jeZadana(prijmovy))
        doklady.ulozPrijmovyDoklad(id, vystupniCesta);
      else
        doklady.ulozDoklad(id, kod, vystupniCesta);
      Pis(vystup, QStringLiteral("Faktura %1 uložena do „%2“.").arg(cislo, cesta(vystupniCesta)));
      return kHotovo;
    }

    // Names first, so that nothing is written when a file of the year is in the way.
    const std::vector<Faktura> faktury = fakturyRoku(spojeni, a.rok());
    std::vector<std::pair<int, QString>> vlastni;
    // Each invoice's Id goes with its name so cli::RozlisenaJmena can tell apart invoices whose
    // names coincide. rozloz reads soubory[i] for faktury[i], so this list must keep one name per
    // invoice in the same order.
    for (const Faktura& f : faktury) vlastni.emplace_back(f.id, jmenoPdf(f.cislo));
    const QDir cilovaSlozka(vystupniCesta);
    QStringList soubory;
    for (const QString& jmeno : cli::RozlisenaJmena(vlastni, {kPrehled}))
      soubory << cilovaSlozka.filePath(jmeno);
    // The invoice files and the summary file are checked together against the --force flag before
    // anything is laid out.
    if (const QString proc = cli::ChybaSouboruRoku(
            a.rok(), vystupniCesta, soubory, {cilovaSlozka.filePath(kPrehled)}, a.smiPrepsat());
        !proc.isEmpty()) {
      Pis(chyby, proc);
      return kChyba;
    }

    // Progress is reported on the output stream as each invoice is done.
    cli::PrubehNaVystup prubeh(vystup);
    cli::UkladaniRoku rok(int(faktury.size()),
                          [&](int hotovo, int celkem) { prubeh.hotovo(hotovo, celkem); });
    // Each invoice is laid out while the one before is compressed on a thread of its own: the
    // engine and the database stay on this thread. A fault of the layout waits for its
    // invoice's turn, to be told in order.
    struct Rozlozeny {
      std::unique_ptr<report::OdlozenePdf> pdf;
      std::exception_ptr chyba;
    };
    const auto rozloz = [&](size_t i) {
      Rozlozeny r;
      try {
        r.pdf = doklady.pripravDoklad(faktury[i].id, kod, soubory[qsizetype(i)]);
      } catch (...) {
        r.chyba = std::current_exception();
      }
      return r;
    };
    // Invoice i+1 is prepared before invoice i is saved. With 3 invoices: 0 is prepared here; at
    // i=0, 0 is taken and 1 prepared; at i=1, 1 is taken and 2 prepared; at i=2, 2 is taken and
    // nothing is prepared.
    Rozlozeny dalsiFaktura = faktury.empty() ? Rozlozeny{} : rozloz(0);
    for (size_t i = 0; i < faktury.size(); ++i) {
      Rozlozeny tato = std::move(dalsiFaktura);
      if (i + 1 < faktury.size()) dalsiFaktura = rozloz(i + 1);
      // Each file joins a batch, which puts it in place synced together with the others.
      const bool dal = rok.dalsi([&](DavkaSouboru& davka) {
        try {
          // Rethrowing lets a layout failure meet the same classification as a save failure.
          if (tato.chyba) std::rethrow_exception(tato.chyba);
          DokladyPdf::ulozDoDavky(*tato.pdf, davka);
          return cli::Ulozeni::ulozen();
        } catch (const ChybaZapisu& c) {
          return cli::Ulozeni::zastaven(c.text());
        } catch (const DokladNelzeVytisknout& c) {
          // This invoice's own data: the others still print.
          return cli::Ulozeni::odmitnut(c.text());
        } catch (const Chyba& c) {
          // A template or a folder at fault fails every invoice: stop before the first is saved.
          if (rok.ulozeno() == 0) return cli::Ulozeni::zastaven(c.text());
          // Once at least one invoice is saved, a general failure rejects only this invoice,
          // prefixed with its number.
          return cli::Ulozeni::odmitnut(
              QStringLiteral("Faktura %1: %2").arg(faktury[i].cislo, c.text()));
        }
      });
      if (!dal) break;
    }
    dalsiFaktura = {};  // laid out after the year stopped: its temporary goes
    const cli::VysledekRoku v = rok.vysledek();
    cli::PrehledRoku prehled;
    prehled.jmeno = kPrehled;
    // A stopped year gets no summary, and the progress display is closed off.
    if (!v.duvodZastaveni.isEmpty()) {
      prubeh.zastav();
    } else {
      try {
        doklady.ulozPrehled(a.rok(), cilovaSlozka.filePath(kPrehled));
        prehled.ulozen = true;
      } catch (const Chyba& c) {
        // The invoices are saved: say so, and what is missing.
        prehled.chyba = c.text();
      }
    }
    // cli::OznamRok reports saved, rejected and missing files and the summary's fate, and picks
    // the exit code.
    return cli::OznamRok(v, a.rok(), vystupniCesta, vystup, chyby, prehled);
  } catch (const Chyba& chyba) {
    Pis(chyby, chyba.text());
    return kChyba;
  }
}

}  // namespace pdf
