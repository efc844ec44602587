// Tarvion --copy-to: a data folder's invoices and items copied to an invoice database on a
// real throwaway PostgreSQL server (tests/ServerVTestu.h), read back row by row; the Id
// generators after it; refusals; and a copy broken off midway, by an error or a kill, that
// leaves the server's database empty; imported bank statements copied with their movements.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>

#include "banka/ImportVypisu.h"
#include "cli/KodUkonceni.h"
#include "cli/PrikazKopie.h"
#include "common/Castka.h"
#include "common/Hodiny.h"
#include "common/ZamekSlozky.h"
#include "db/Databaze.h"
#include "db/DatabazeServeru.h"
#include "db/Pripojeni.h"
#include "db/Schema.h"
#include "db/SloupceFaktury.h"
#include "invoices/KnihaFaktur.h"
#include "tests/DatabazeVerze.h"
#include "tests/ProgramBezOkna.h"
#include "tests/ServerVTestu.h"
#include "tests/VystupPrikazu.h"

namespace {

using BehKopie = VystupPrikazu;

BehKopie spust(const QStringList& argumenty, const QString& slozkaDat) {
  return ZachytVystup([&](std::FILE* vystup, std::FILE* chyby) {
    return cli::SpustPrikazKopie(QStringList{"Tarvion"} + argumenty, slozkaDat, vystup, chyby);
  });
}

// One row of a table by its columns' names; the rest stay NULL.
void vloz(db::Pripojeni& p, const QString& tabulka, const QVariantMap& radek) {
  p.proved("INSERT INTO " + tabulka + " (" + radek.keys().join(", ") + ") VALUES (" +
               QStringList(radek.size(), "?").join(", ") + ")",
           radek.values());
}

// A data folder with Tarvion.mdb (closed again: the command opens it itself).
struct SlozkaSDatabazi {
  QTemporaryDir slozka;
  QString cesta() const { return slozka.filePath("Tarvion.mdb"); }
  explicit SlozkaSDatabazi(const std::function<void(db::Pripojeni&)>& naplneni = {}) {
    db::Pripojeni p;
    if (!db::ZalozitDatabazi(cesta()) || !db::PripojitDatabazi(p, cesta())) std::abort();
    if (naplneni) {
      db::Transakce t(p);
      naplneni(p);
      t.potvrd();
    }
  }
};

// Invoices of three years with gaps between their Ids, Czech letters and apostrophes, NULLs,
// money to the ten-thousandth, a payment with its time, and a text-only item.
void VzorovaData(db::Pripojeni& p) {
  vloz(p, "Faktura",
       {{"Id", 3},
        {"Cislo", "20220001"},
        {"VariabilniSymbol", "20220001"},
        {"Prijemce", QString::fromUtf8("Příjemce „U Šťastných“")},
        {"FormaUhrady", "PP"},
        {"DatumPlneni", "2022-01-30"},
        {"DatumVystaveni", "2022-01-31"},
        {"DatumSplatnosti", "2022-02-14"},
        {"DatumUhrady", "2022-02-10 13:45:10"},
        {"Mena", "CZK"},
        {"Nazev1", QString::fromUtf8("Žluťoučký kůň s.r.o.")},
        {"Nazev2", "O'Brien & syn"},
        {"IC", "12345678"},
        {"Komentar1", QString::fromUtf8("Děkujeme za Vaši objednávku, ať se daří!")},
        {"Castka", 1234.5678},
        {"Uhrada", 1234.5678}});
  vloz(p, "Faktura",
       {{"Id", 7},
        {"Cislo", "20230005"},
        {"FormaUhrady", "H"},
        {"DatumVystaveni", "2023-06-01"},
        {"Mena", "EUR"},
        {"Nazev1", "D'Artagnan"},
        {"Castka", 0.0001}});
  vloz(p, "Faktura",
       {{"Id", 12},
        {"Cislo", "20240012"},
        {"DatumVystaveni", "2024-12-31"},
        {"DatumUhrady", "2025-01-02"},
        {"Komentar2", ""},
        {"Castka", -99.9999},
        {"Uhrada", 0.0}});
  vloz(p, "Polozky",
       {{"Id", 5},
        {"Id_Faktura", 3},
        {"Kod", "A-1"},
        {"OznaceniDodavky", QString::fromUtf8("Čištění koberců (80 m²) – 'expres'")},
        {"MerJednotka", "ks"},
        {"PocetMJ", 1.5},
        {"CenaMJ", 123.4567},
        {"CenaBezDPH", 185.1851},
        {"SazbaDPH", 21},
        {"DPH", 38.8889},
        {"CenaCelkem", 224.074},
        {"PouzeText", 0}});
  vloz(p, "Polozky",
       {{"Id", 6},
        {"Id_Faktura", 3},
        {"OznaceniDodavky", QString::fromUtf8("Jen text: úhrada převodem")},
        {"PouzeText", 1}});
  vloz(p, "Polozky",
       {{"Id", 9},
        {"Id_Faktura", 7},
        {"OznaceniDodavky", "Konzultace"},
        {"PocetMJ", 2.25},
        {"CenaMJ", 0.0001},
        {"CenaBezDPH", 0.0002},
        {"SazbaDPH", 12},
        {"DPH", 0.0},
        {"CenaCelkem", 0.0002},
        {"PouzeText", 0}});
  vloz(p, "Polozky",
       {{"Id", 20},
        {"Id_Faktura", 12},
        {"OznaceniDodavky", "Dobropis"},
        {"PocetMJ", -1.0},
        {"CenaMJ", 99.9999},
        {"CenaBezDPH", -99.9999},
        {"SazbaDPH", 0},
        {"DPH", 0.0},
        {"CenaCelkem", -99.9999}});
}

// faktur invoices with polozek items each; the item dlouhyText (if any) goes last.
void MnohoFaktur(db::Pripojeni& p, int faktur, int polozek, const QString& dlouhyText = {}) {
  db::Prikaz f(p,
               "INSERT INTO Faktura (Id, Cislo, DatumVystaveni, Nazev1, Castka) "
               "VALUES (?, ?, ?, ?, ?)",
               {});
  db::Prikaz i(p,
               "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, PocetMJ, CenaMJ, "
               "CenaBezDPH, CenaCelkem) VALUES (?, ?, ?, ?, ?, ?)",
               {});
  for (int n = 1; n <= faktur; ++n) {
    const int rok = 2015 + n % 10;
    f.znovu({n, QStringLiteral("%1%2").arg(rok).arg(n, 4, 10, QLatin1Char('0')),
             QStringLiteral("%1-03-15").arg(rok), QString::fromUtf8("Odběratel č. %1").arg(n),
             polozek * 10.0001});
    f.dalsi();
    for (int k = 0; k < polozek; ++k) {
      const bool posledni = n == faktur && k == polozek - 1;
      i.znovu({n, posledni && !dlouhyText.isEmpty() ? dlouhyText : QString::fromUtf8("Položka"),
               1.0, 10.0001, 10.0001, 10.0001});
      i.dalsi();
    }
  }
}

// The value as both engines can be compared: money in ten-thousandths, numbers as numbers,
// the rest as text; NULL stays NULL.
QVariant srovnatelna(const db::Sloupec& s, const QVariant& v) {
  if (v.isNull()) return QVariant();
  switch (s.typ) {
    case db::TypSloupce::Penize:
      return Castka::zHodnoty(v.toDouble())->desetitisiciny();
    case db::TypSloupce::Realne:
      return v.toDouble();
    case db::TypSloupce::Id:
    case db::TypSloupce::Cele:
    case db::TypSloupce::Logicke:
      return v.toLongLong();
    default:
      return v.toString();
  }
}

std::vector<QVariantList> radky(db::Pripojeni& p, const QString& tabulka) {
  const std::vector<db::Sloupec>& sloupce = db::SloupceTabulky(tabulka);
  db::Prikaz dotaz(p, "SELECT " + db::SeznamSloupcu(sloupce) + " FROM " + tabulka + " ORDER BY Id",
                   {});
  std::vector<QVariantList> r;
  while (dotaz.dalsi()) {
    QVariantList radek;
    for (size_t i = 0; i < sloupce.size(); ++i)
      radek << srovnatelna(sloupce[i], dotaz.hodnota(int(i)));
    r.push_back(radek);
  }
  return r;
}

qint64 pocet(db::Pripojeni& p, const QString& tabulka) {
  db::Prikaz dotaz(p, "SELECT Count(*) FROM " + tabulka, {});
  return dotaz.dalsi() ? dotaz.hodnota(0).toLongLong() : -1;
}

class KopieNaServer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.bezi()) << server.chyba().toStdString(); }

  // A new database on the test server with the schema of --init-server.
  QString prazdnyCil() {
    const QString adresa = server.novaDatabaze();
    QString duvod;
    EXPECT_TRUE(db::ZalozitNaServeru(adresa, &duvod)) << duvod.toStdString();
    return adresa;
  }

  ServerVTestu& server = ServerVTestu::jeden();
};

TEST_F(KopieNaServer, CopiesEveryRowWithItsIdsAndColumns) {
  const SlozkaSDatabazi zdroj(VzorovaData);
  const QString adresa = prazdnyCil();
  const BehKopie b = spust({"--copy-to", adresa}, zdroj.slozka.path());
  ASSERT_EQ(b.kod, cli::kHotovo) << b.chyby.toStdString();
  EXPECT_EQ(b.vystup,
            QString::fromUtf8("Zkopírováno 3 faktur a 4 položek na server; součty souhlasí.\n"));
  EXPECT_TRUE(b.chyby.isEmpty()) << b.chyby.toStdString();

  db::Pripojeni mistni, naServeru;
  ASSERT_TRUE(mistni.otevri(zdroj.cesta()));
  ASSERT_TRUE(naServeru.otevriServer(adresa)) << naServeru.duvodNeotevreni().toStdString();
  for (const QString& tabulka : QStringList{"Faktura", "Polozky"}) {
    const std::vector<QVariantList> puvodni = radky(mistni, tabulka);
    const std::vector<QVariantList> kopie = radky(naServeru, tabulka);
    ASSERT_EQ(kopie.size(), puvodni.size()) << tabulka.toStdString();
    const std::vector<db::Sloupec>& sloupce = db::SloupceTabulky(tabulka);
    for (size_t r = 0; r < puvodni.size(); ++r)
      for (size_t s = 0; s < sloupce.size(); ++s)
        EXPECT_EQ(kopie[r][int(s)], puvodni[r][int(s)])
            << tabulka.toStdString() << " Id " << puvodni[r][0].toLongLong() << " "
            << sloupce[s].jmeno << ": " << kopie[r][int(s)].toString().toStdString() << " / "
            << puvodni[r][int(s)].toString().toStdString();
  }
}

TEST_F(KopieNaServer, NewRowsOnTheServerGetIdsAfterTheCopiedOnes) {
  const SlozkaSDatabazi zdroj(VzorovaData);
  const QString adresa = prazdnyCil();
  ASSERT_EQ(spust({"--copy-to", adresa}, zdroj.slozka.path()).kod, cli::kHotovo);

  db::Pripojeni p;
  ASSERT_TRUE(p.otevriServer(adresa)) << p.duvodNeotevreni().toStdString();
  KnihaFaktur kniha(p);
  QString pricina;
  const int id = kniha.VlozFakturu("20240013", "PP", "CZK", 14, &pricina);
  EXPECT_EQ(id, 13) << pricina.toStdString();
  const qint64 polozka =
      p.vloz("INSERT INTO Polozky (Id_Faktura, OznaceniDodavky) VALUES (?, ?)", {id, "Nová"});
  EXPECT_EQ(polozka, 21);
}

TEST_F(KopieNaServer, AnEmptyDatabaseCopiesNothingAndSucceeds) {
  const SlozkaSDatabazi zdroj;
  const QString adresa = prazdnyCil();
  const BehKopie b = spust({"--copy-to", adresa}, zdroj.slozka.path());
  ASSERT_EQ(b.kod, cli::kHotovo) << b.chyby.toStdString();
  EXPECT_EQ(b.vystup,
            QString::fromUtf8("Zkopírováno 0 faktur a 0 položek na server; součty souhlasí.\n"));
  db::Pripojeni p;
  ASSERT_TRUE(p.otevriServer(adresa));
  EXPECT_EQ(KnihaFaktur(p).VlozFakturu("20240001", "PP", "CZK", 14), 1);
}

// A file of the first program's version is upgraded as the window would upgrade it (with its
// copy beside it), then copied.
TEST_F(KopieNaServer, AnOlderFileIsUpgradedFirst) {
  QTemporaryDir slozka;
  const QString cesta = slozka.filePath("Tarvion.mdb");
  ASSERT_TRUE(ZalozDatabaziVerze(cesta, 0));
  const QString adresa = prazdnyCil();
  const BehKopie b = spust({"--copy-to", adresa}, slozka.path());
  ASSERT_EQ(b.kod, cli::kHotovo) << b.chyby.toStdString();
  EXPECT_EQ(b.vystup,
            QString::fromUtf8("Zkopírováno 1 faktur a 0 položek na server; součty souhlasí.\n"));
  EXPECT_TRUE(QFileInfo::exists(db::CestaZalohy(cesta, 1)));
  db::Pripojeni s;
  ASSERT_TRUE(s.otevriServer(adresa));
  db::Prikaz dotaz(s, "SELECT Cislo, Nazev1 FROM Faktura", {});
  ASSERT_TRUE(dotaz.dalsi());
  EXPECT_EQ(dotaz.hodnota(0).toString(), "20170001");
  EXPECT_EQ(dotaz.hodnota(1).toString(), "Alfa");
}

// Cases refused before anything is written.
enum class Cil {
  Zadny,        // never reached: the arguments are wrong
  SFakturou,    // a Tarvion database with one invoice already
  SPolozkou,    // ... with an item left without its invoice
  BezSchematu,  // an empty database that is not Tarvion's
  Neexistuje,   // no such database on the server
  Nedostupny,   // no server listens there
};

// The data folder.
enum class Zdroj {
  Vzorovy,  // VzorovaData
  Zadny,    // no Tarvion.mdb
  Zamceny,  // a window of the program works in it
  Novejsi,  // a newer program's database
};

struct PripadOdmitnuti {
  const char* nazev;
  QStringList argumenty;  // "ADRESA" stands for the target's address
  Zdroj zdroj;
  Cil cil;
  int kod;
  const char* chyba;  // a part of the message
};

void PrintTo(const PripadOdmitnuti& p, std::ostream* os) { *os << p.nazev; }

class OdmitnutiKopie : public KopieNaServer,
                       public ::testing::WithParamInterface<PripadOdmitnuti> {};

TEST_P(OdmitnutiKopie, ChangesNothing) {
  const PripadOdmitnuti& p = GetParam();
  std::optional<SlozkaSDatabazi> zdroj;
  QTemporaryDir jinaSlozka;
  ZamekSlozky okno;
  QByteArray puvodni;
  if (p.zdroj == Zdroj::Vzorovy || p.zdroj == Zdroj::Zamceny) {
    zdroj.emplace(VzorovaData);
    puvodni = ObsahSouboru(zdroj->cesta());
  }
  if (p.zdroj == Zdroj::Zamceny) {
    ASSERT_EQ(okno.zamkni(QFile::encodeName(zdroj->slozka.path() + "/").constData()),
              ZamekSlozky::Vysledek::Zamceno);
  }
  if (p.zdroj == Zdroj::Novejsi) {
    ASSERT_TRUE(ZalozDatabaziVerze(jinaSlozka.filePath("Tarvion.mdb"), db::kVerzeSchematu + 1));
  }
  QString adresa = QStringLiteral("postgresql://postgres@127.0.0.1:1/nic?connect_timeout=2");
  switch (p.cil) {
    case Cil::Zadny:
    case Cil::Nedostupny:
      break;
    case Cil::SFakturou:
    case Cil::SPolozkou: {
      adresa = prazdnyCil();
      db::Pripojeni s;
      ASSERT_TRUE(s.otevriServer(adresa));
      if (p.cil == Cil::SFakturou)
        ASSERT_GT(KnihaFaktur(s).VlozFakturu("20240001", "PP", "CZK", 14), 0);
      else
        s.proved("INSERT INTO Polozky (Id_Faktura, OznaceniDodavky) VALUES (99, 'sirotek')");
      break;
    }
    case Cil::BezSchematu:
      adresa = server.novaDatabaze();
      break;
    case Cil::Neexistuje:
      adresa = server.adresa("neni_tu");
      break;
  }
  QStringList argumenty = p.argumenty;
  argumenty.replaceInStrings("ADRESA", adresa);
  const BehKopie b = spust(argumenty, zdroj ? zdroj->slozka.path() : jinaSlozka.path());
  EXPECT_EQ(b.kod, p.kod) << b.chyby.toStdString();
  EXPECT_TRUE(b.chyby.contains(QString::fromUtf8(p.chyba))) << b.chyby.toStdString();
  EXPECT_TRUE(b.vystup.isEmpty()) << b.vystup.toStdString();
  if (zdroj) {
    EXPECT_EQ(ObsahSouboru(zdroj->cesta()), puvodni);
  }
  if (p.cil == Cil::SFakturou || p.cil == Cil::SPolozkou) {
    db::Pripojeni s;
    ASSERT_TRUE(s.otevriServer(adresa));
    EXPECT_EQ(pocet(s, "Faktura"), p.cil == Cil::SFakturou ? 1 : 0);
    EXPECT_EQ(pocet(s, "Polozky"), p.cil == Cil::SPolozkou ? 1 : 0);
  }
}

const char* const kNavod = "Použití: Tarvion --copy-to ADRESA";

INSTANTIATE_TEST_SUITE_P(
    Pripady, OdmitnutiKopie,
    ::testing::Values(
        PripadOdmitnuti{"NoAddress",
                        {"--copy-to"},
                        Zdroj::Vzorovy,
                        Cil::Zadny,
                        cli::kPouziti,
                        "Přepínač „--copy-to“ potřebuje adresu databáze na serveru.\n"
                        "Použití: Tarvion --copy-to ADRESA"},
        PripadOdmitnuti{
            "EmptyAddress", {"--copy-to", ""}, Zdroj::Vzorovy, Cil::Zadny, cli::kPouziti, kNavod},
        PripadOdmitnuti{"AnOptionForTheAddress",
                        {"--copy-to", "--force"},
                        Zdroj::Vzorovy,
                        Cil::Zadny,
                        cli::kPouziti,
                        kNavod},
        PripadOdmitnuti{"ExtraArgument",
                        {"--copy-to", "ADRESA", "navic"},
                        Zdroj::Vzorovy,
                        Cil::Zadny,
                        cli::kPouziti,
                        kNavod},
        PripadOdmitnuti{"UnknownOption",
                        {"--copy-to", "ADRESA", "--force"},
                        Zdroj::Vzorovy,
                        Cil::Zadny,
                        cli::kPouziti,
                        "Neznámý přepínač „--force“.\nPoužití: Tarvion --copy-to ADRESA"},
        PripadOdmitnuti{"TwoAddresses",
                        {"--copy-to", "ADRESA", "--copy-to", "ADRESA"},
                        Zdroj::Vzorovy,
                        Cil::Zadny,
                        cli::kPouziti,
                        kNavod},
        PripadOdmitnuti{"ServerHasInvoices",
                        {"--copy-to", "ADRESA"},
                        Zdroj::Vzorovy,
                        Cil::SFakturou,
                        cli::kChyba,
                        "Databáze na serveru už obsahuje faktury (1); kopírovat lze jen do "
                        "prázdné. Databáze na serveru zůstala beze změny."},
        PripadOdmitnuti{"ServerHasItems",
                        {"--copy-to", "ADRESA"},
                        Zdroj::Vzorovy,
                        Cil::SPolozkou,
                        cli::kChyba,
                        "už obsahuje položky (1)"},
        PripadOdmitnuti{"NotATarvionDatabase",
                        {"--copy-to", "ADRESA"},
                        Zdroj::Vzorovy,
                        Cil::BezSchematu,
                        cli::kChyba,
                        "Databáze na serveru není databází programu Tarvion."},
        PripadOdmitnuti{"NoSuchDatabase",
                        {"--copy-to", "ADRESA"},
                        Zdroj::Vzorovy,
                        Cil::Neexistuje,
                        cli::kChyba,
                        "„neni_tu“ na serveru"},
        PripadOdmitnuti{"Unreachable",
                        {"--copy-to", "ADRESA"},
                        Zdroj::Vzorovy,
                        Cil::Nedostupny,
                        cli::kChyba,
                        "neběží"},
        PripadOdmitnuti{"NoLocalDatabase",
                        {"--copy-to", "ADRESA"},
                        Zdroj::Zadny,
                        Cil::Nedostupny,
                        cli::kChyba,
                        "Nebyl nalezen soubor databáze"},
        PripadOdmitnuti{"AWindowWorksInTheFolder",
                        {"--copy-to", "ADRESA"},
                        Zdroj::Zamceny,
                        Cil::Nedostupny,
                        cli::kChyba,
                        "již běží program Tarvion"},
        PripadOdmitnuti{"ANewerProgramsDatabase",
                        {"--copy-to", "ADRESA"},
                        Zdroj::Novejsi,
                        Cil::Nedostupny,
                        cli::kChyba,
                        "novější verze programu"}),
    [](const ::testing::TestParamInfo<PripadOdmitnuti>& i) { return i.param.nazev; });

// The server's item column is shorter than the file's text (a server the user changed): the
// last item fails after the invoices and the first batches of items went in.
TEST_F(KopieNaServer, AnErrorMidwayLeavesTheServerEmpty) {
  const SlozkaSDatabazi zdroj([](db::Pripojeni& p) {
    MnohoFaktur(p, 250, 2, QString::fromUtf8("Tahle položka je na server moc dlouhá"));
  });
  const QString adresa = prazdnyCil();
  db::postgres::Pripoj(adresa)->provedSkript(
      "ALTER TABLE Polozky ALTER COLUMN OznaceniDodavky TYPE VARCHAR(20)");
  const BehKopie b = spust({"--copy-to", adresa}, zdroj.slozka.path());
  EXPECT_EQ(b.kod, cli::kChyba);
  EXPECT_TRUE(b.chyby.startsWith(
      QString::fromUtf8("Kopírování se nezdařilo: Text je delší než povolených 20 znaků.")))
      << b.chyby.toStdString();
  EXPECT_TRUE(b.chyby.contains(QString::fromUtf8("zůstala beze změny"))) << b.chyby.toStdString();
  db::Pripojeni s;
  ASSERT_TRUE(s.otevriServer(adresa)) << s.duvodNeotevreni().toStdString();
  EXPECT_EQ(pocet(s, "Faktura"), 0);
  EXPECT_EQ(pocet(s, "Polozky"), 0);
  // Nor did the failed copy use up Ids.
  EXPECT_EQ(KnihaFaktur(s).VlozFakturu("20240001", "PP", "CZK", 14), 1);
}

// A server that stores other amounts than it was given (here a trigger adds a ten-thousandth
// to every item's total): the check after the copy finds it and nothing is kept.
TEST_F(KopieNaServer, SumsThatDifferOnTheServerUndoTheCopy) {
  const SlozkaSDatabazi zdroj(VzorovaData);
  const QString adresa = prazdnyCil();
  db::postgres::Pripoj(adresa)->provedSkript(
      "CREATE FUNCTION posun() RETURNS trigger LANGUAGE plpgsql AS "
      "$$ BEGIN NEW.CenaCelkem := NEW.CenaCelkem + 0.0001; RETURN NEW; END $$;"
      "CREATE TRIGGER posun BEFORE INSERT ON Polozky FOR EACH ROW EXECUTE FUNCTION posun()");
  const BehKopie b = spust({"--copy-to", adresa}, zdroj.slozka.path());
  EXPECT_EQ(b.kod, cli::kChyba);
  // 224,074 + 0,0002 - 99,9999 = 124,0743; one more ten-thousandth for each of 3 items.
  EXPECT_TRUE(b.chyby.startsWith(QString::fromUtf8(
      "Kopie na serveru nesouhlasí: součet sloupce Polozky.CenaCelkem je v místní databázi "
      "124,0743, na serveru 124,0746.")))
      << b.chyby.toStdString();
  db::Pripojeni s;
  ASSERT_TRUE(s.otevriServer(adresa));
  EXPECT_EQ(pocet(s, "Faktura"), 0);
  EXPECT_EQ(pocet(s, "Polozky"), 0);
}

// The built program killed while it copies: the server drops the open transaction.
TEST_F(KopieNaServer, AKillMidwayLeavesTheServerEmpty) {
  const SlozkaSDatabazi zdroj([](db::Pripojeni& p) { MnohoFaktur(p, 3000, 10); });
  const QString adresa = prazdnyCil();
  ProgramBezOkna program(QStringLiteral(TARVION_PROGRAM));
  ASSERT_TRUE(program.pripraveno());
  const std::unique_ptr<QProcess> beh =
      program.spustNaPozadi({"--data-dir", zdroj.slozka.path(), "--copy-to", adresa});
  ASSERT_TRUE(beh->waitForStarted());

  // Killed once the invoices are in and the items are going: the copy's connection then
  // runs (or has just run) its INSERT of items.
  db::Pripojeni s;
  ASSERT_TRUE(s.otevriServer(adresa)) << s.duvodNeotevreni().toStdString();
  const auto kopiruje = [&](const char* prikaz) {
    db::Prikaz dotaz(s,
                     "SELECT Count(*) FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
                     "AND datname = current_database() AND application_name = 'Tarvion' "
                     "AND query LIKE ?",
                     {QString::fromLatin1(prikaz)});
    return dotaz.dalsi() && dotaz.hodnota(0).toLongLong() > 0;
  };
  QElapsedTimer cas;
  cas.start();
  while (!kopiruje("INSERT INTO Polozky%") && beh->state() == QProcess::Running &&
         cas.elapsed() < 60000)
    QThread::msleep(5);
  ASSERT_EQ(beh->state(), QProcess::Running)
      << "the copy ended before it could be killed: " << beh->readAllStandardError().toStdString();
  ::kill(pid_t(beh->processId()), SIGKILL);
  ASSERT_TRUE(beh->waitForFinished());
  EXPECT_EQ(beh->exitStatus(), QProcess::CrashExit);

  // The server notices the closed connection and rolls its transaction back.
  cas.restart();
  while (kopiruje("%") && cas.elapsed() < 30000) QThread::msleep(20);
  EXPECT_EQ(pocet(s, "Faktura"), 0);
  EXPECT_EQ(pocet(s, "Polozky"), 0);
  // And the copy can then be made whole.
  const BehKopie b = spust({"--copy-to", adresa}, zdroj.slozka.path());
  EXPECT_EQ(b.kod, cli::kHotovo) << b.chyby.toStdString();
  EXPECT_EQ(pocet(s, "Faktura"), 3000);
  EXPECT_EQ(pocet(s, "Polozky"), 30000);
}

// --- Imported bank statements ---

banka::PohybVypisu pohybVypisu(const QString& reference, double castka, const QString& vs) {
  banka::PohybVypisu p;
  p.reference = reference;
  p.datum = QDate(2024, 3, 15);
  p.castka = *Castka::zHodnoty(castka);
  p.mena = "CZK";
  p.variabilniSymbol = vs;
  p.protiucet = "123-4567/0300";
  p.nazevProtiuctu = QString::fromUtf8("Novák s.r.o.");
  p.zprava = QString::fromUtf8("Úhrada faktury");
  return p;
}

// A statement with a payment of part of invoice 20240030 (300,1266 left to pay), one that
// pays no invoice and one going out.
banka::Vypis VzorovyVypis() {
  banka::Vypis v;
  v.ucet = "2000123456/2010";
  v.cislo = "12";
  v.datum = QDate(2024, 3, 15);
  v.pohyby = {pohybVypisu("R-1", 600.1234, "20240030"), pohybVypisu("R-2", 250.5, "999"),
              pohybVypisu("R-3", -42.0001, "")};
  return v;
}

// "Now" of an import, with seconds, so that the time of Vypisy.Nacteno is copied whole.
struct CasImportu {
  CasImportu() { Hodiny::nastav(QDateTime(QDate(2024, 3, 20), QTime(9, 15, 30))); }
  ~CasImportu() { Hodiny::nastav({}); }
};

// VzorovaData, an earlier statement written by hand with Ids that leave gaps, an open invoice
// (Id 30) and VzorovyVypis imported against it: Vypisy 4 and 5, Pohyby 10 to 13.
void DataSVypisy(db::Pripojeni& p) {
  VzorovaData(p);
  vloz(p, "Vypisy",
       {{"Id", 4},
        {"Ucet", "19-2000145399/0800"},
        {"Cislo", "3"},
        {"Datum", "2024-02-29"},
        {"Format", "camt.053"},
        {"Soubor", QString::fromUtf8("výpis únor.xml")},
        {"Nacteno", "2024-03-01 08:00:05"}});
  vloz(p, "Pohyby",
       {{"Id", 10},
        {"Id_Vypis", 4},
        {"Ucet", "19-2000145399/0800"},
        {"Reference", "2024-02-29-0001"},
        {"Datum", "2024-02-29"},
        {"Castka", 0.0001},
        {"Mena", "EUR"},
        {"Zprava", "O'Brien"},
        {"Storno", 1},
        {"Stav", int(banka::StavPohybu::Ignorovano)}});
  vloz(p, "Faktura",
       {{"Id", 30},
        {"Cislo", "20240030"},
        {"VariabilniSymbol", "20240030"},
        {"DatumVystaveni", "2024-03-01"},
        {"Mena", "CZK"},
        {"Castka", 900.25}});
  const CasImportu cas;
  const banka::VysledekImportu v = banka::ImportujVypis(p, VzorovyVypis(), "vypis.gpc");
  if (v.idVypisu != 5 || v.pocet(banka::StavPohybu::Castecne) != 1) std::abort();
}

bool jePenize(const QString& sloupec) {
  return sloupec.compare("Castka", Qt::CaseInsensitive) == 0 ||
         sloupec.compare("Rozdil", Qt::CaseInsensitive) == 0;
}

// A value of a statement's table as both engines can be compared: money in ten-thousandths,
// dates and times as the program writes them, flags and numbers as numbers.
QVariant srovnatelnaVypisu(const QString& sloupec, const QVariant& v) {
  if (v.isNull()) return QVariant();
  if (jePenize(sloupec)) return Castka::zHodnoty(v.toDouble())->desetitisiciny();
  switch (v.typeId()) {
    case QMetaType::QDate:
      return v.toDate().toString("yyyy-MM-dd");
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      return dt.toString(dt.time() == QTime(0, 0) ? "yyyy-MM-dd" : "yyyy-MM-dd hh:mm:ss");
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
      return v.toLongLong();
    case QMetaType::Double:
      return v.toDouble();
    default:
      return v.toString();
  }
}

// Every row of the table by the given columns, ordered by Id.
std::vector<QVariantList> radkyVypisu(db::Pripojeni& p, const QString& tabulka,
                                      const QStringList& sloupce) {
  db::Prikaz dotaz(p, "SELECT " + sloupce.join(", ") + " FROM " + tabulka + " ORDER BY Id", {});
  std::vector<QVariantList> r;
  while (dotaz.dalsi()) {
    QVariantList radek;
    for (int i = 0; i < sloupce.size(); ++i)
      radek << srovnatelnaVypisu(sloupce[i], dotaz.hodnota(i));
    r.push_back(radek);
  }
  return r;
}

// All four tables of a database: what a refused copy or a repeated import must not change.
std::vector<std::vector<QVariantList>> obsah(db::Pripojeni& p) {
  std::vector<std::vector<QVariantList>> o;
  for (const QString& t : QStringList{"Faktura", "Polozky"}) o.push_back(radky(p, t));
  for (const QString& t : QStringList{"Vypisy", "Pohyby"})
    o.push_back(radkyVypisu(p, t, p.spojeni().sloupceTabulky(t)));
  return o;
}

TEST_F(KopieNaServer, CopiesStatementsAndMovementsWithTheirIdsAndLinks) {
  const SlozkaSDatabazi zdroj(DataSVypisy);
  const QString adresa = prazdnyCil();
  const BehKopie b = spust({"--copy-to", adresa}, zdroj.slozka.path());
  ASSERT_EQ(b.kod, cli::kHotovo) << b.chyby.toStdString();
  EXPECT_EQ(b.vystup, QString::fromUtf8("Zkopírováno 4 faktur, 4 položek, 2 výpisů a 4 pohybů "
                                        "na server; součty souhlasí.\n"));
  EXPECT_TRUE(b.chyby.isEmpty()) << b.chyby.toStdString();

  db::Pripojeni mistni, naServeru;
  ASSERT_TRUE(mistni.otevri(zdroj.cesta()));
  ASSERT_TRUE(naServeru.otevriServer(adresa)) << naServeru.duvodNeotevreni().toStdString();
  for (const QString& tabulka : QStringList{"Vypisy", "Pohyby"}) {
    const QStringList sloupce = mistni.spojeni().sloupceTabulky(tabulka);
    ASSERT_FALSE(sloupce.isEmpty());
    const std::vector<QVariantList> puvodni = radkyVypisu(mistni, tabulka, sloupce);
    const std::vector<QVariantList> kopie = radkyVypisu(naServeru, tabulka, sloupce);
    ASSERT_EQ(kopie.size(), puvodni.size()) << tabulka.toStdString();
    for (size_t r = 0; r < puvodni.size(); ++r)
      for (int s = 0; s < sloupce.size(); ++s)
        EXPECT_EQ(kopie[r][s], puvodni[r][s])
            << tabulka.toStdString() << " Id " << puvodni[r][0].toLongLong() << " "
            << sloupce[s].toStdString() << ": " << kopie[r][s].toString().toStdString() << " / "
            << puvodni[r][s].toString().toStdString();
  }
  EXPECT_EQ(obsah(naServeru), obsah(mistni));

  // Each movement still belongs to its statement, and the payment to its invoice.
  db::Prikaz vazby(naServeru,
                   "SELECT Pohyby.Id, Vypisy.Id, Vypisy.Cislo, Faktura.Cislo FROM Pohyby "
                   "JOIN Vypisy ON Vypisy.Id = Pohyby.Id_Vypis "
                   "LEFT JOIN Faktura ON Faktura.Id = Pohyby.Id_Faktura ORDER BY Pohyby.Id",
                   {});
  QStringList nalezene;
  while (vazby.dalsi())
    nalezene << QStringList{vazby.hodnota(0).toString(), vazby.hodnota(1).toString(),
                            vazby.hodnota(2).toString(), vazby.hodnota(3).toString()}
                    .join("|");
  EXPECT_EQ(nalezene, (QStringList{"10|4|3|", "11|5|12|20240030", "12|5|12|", "13|5|12|"}));

  // The same statement imported on the server is known already: nothing changes.
  const std::vector<std::vector<QVariantList>> predImportem = obsah(naServeru);
  {
    const CasImportu cas;
    const banka::VysledekImportu znovu =
        banka::ImportujVypis(naServeru, VzorovyVypis(), "vypis.gpc");
    EXPECT_EQ(znovu.idVypisu, 0);
    EXPECT_EQ(znovu.jizNacteno, 3);
    EXPECT_EQ(znovu.pocetNovych(), 0);
  }
  EXPECT_EQ(obsah(naServeru), predImportem);

  // A new statement on the server gets Ids after the copied ones.
  banka::Vypis dalsi = VzorovyVypis();
  dalsi.cislo = "13";
  dalsi.pohyby = {pohybVypisu("R-4", 300.1266, "20240030")};
  const banka::VysledekImportu novy = banka::ImportujVypis(naServeru, dalsi, "vypis13.gpc");
  EXPECT_EQ(novy.idVypisu, 6);
  ASSERT_EQ(novy.pocetNovych(), 1);
  EXPECT_EQ(novy.pohyby[0].id, 14);
  EXPECT_EQ(novy.pohyby[0].stav, banka::StavPohybu::Uhrazeno);
  EXPECT_EQ(novy.pohyby[0].idFaktury, 30);
}

// What the server holds before the copy, which refuses it.
struct PripadObsazenehoServeru {
  const char* nazev;
  bool vypis;  // a statement imported on the server (with its movement); else a lone movement
  const char* chyba;
};

void PrintTo(const PripadObsazenehoServeru& p, std::ostream* os) { *os << p.nazev; }

class ServerSVypisy : public KopieNaServer,
                      public ::testing::WithParamInterface<PripadObsazenehoServeru> {};

TEST_P(ServerSVypisy, IsRefusedAndUnchanged) {
  const PripadObsazenehoServeru& p = GetParam();
  const SlozkaSDatabazi zdroj(DataSVypisy);
  const QByteArray puvodni = ObsahSouboru(zdroj.cesta());
  const QString adresa = prazdnyCil();
  db::Pripojeni s;
  ASSERT_TRUE(s.otevriServer(adresa)) << s.duvodNeotevreni().toStdString();
  if (p.vypis) {
    banka::Vypis v = VzorovyVypis();
    v.pohyby.resize(1);
    ASSERT_EQ(banka::ImportujVypis(s, v, "vypis.gpc").pocetNovych(), 1);
  } else {
    vloz(s, "Pohyby", {{"Id_Vypis", 99}, {"Reference", "sirotek"}, {"Stav", 0}});
  }
  const std::vector<std::vector<QVariantList>> predKopii = obsah(s);

  const BehKopie b = spust({"--copy-to", adresa}, zdroj.slozka.path());
  EXPECT_EQ(b.kod, cli::kChyba);
  EXPECT_EQ(b.chyby, QString::fromUtf8(p.chyba) + "\n");
  EXPECT_TRUE(b.vystup.isEmpty()) << b.vystup.toStdString();
  EXPECT_EQ(obsah(s), predKopii);
  EXPECT_EQ(pocet(s, "Faktura"), 0);
  EXPECT_EQ(ObsahSouboru(zdroj.cesta()), puvodni);
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, ServerSVypisy,
    ::testing::Values(
        PripadObsazenehoServeru{"AnImportedStatement", true,
                                "Databáze na serveru už obsahuje výpisy (1); kopírovat lze jen "
                                "do prázdné. Databáze na serveru zůstala beze změny."},
        PripadObsazenehoServeru{"AMovementWithoutItsStatement", false,
                                "Databáze na serveru už obsahuje pohyby (1); kopírovat lze jen "
                                "do prázdné. Databáze na serveru zůstala beze změny."}),
    [](const ::testing::TestParamInfo<PripadObsazenehoServeru>& i) { return i.param.nazev; });

// A server that stores other amounts of movements than it was given (a trigger adds a
// ten-thousandth to the column of every movement): the figure is named, nothing is kept.
struct PripadSouctuPohybu {
  const char* sloupec;
  const char* chyba;
};

void PrintTo(const PripadSouctuPohybu& p, std::ostream* os) { *os << p.sloupec; }

class SouctyPohybu : public KopieNaServer,
                     public ::testing::WithParamInterface<PripadSouctuPohybu> {};

TEST_P(SouctyPohybu, ThatDifferOnTheServerUndoTheCopy) {
  const PripadSouctuPohybu& p = GetParam();
  const SlozkaSDatabazi zdroj(DataSVypisy);
  const QString adresa = prazdnyCil();
  const QString sloupec = QString::fromLatin1(p.sloupec);
  db::postgres::Pripoj(adresa)->provedSkript(
      "CREATE FUNCTION posun() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN NEW." + sloupec +
      " := NEW." + sloupec +
      " + 0.0001; RETURN NEW; END $$;"
      "CREATE TRIGGER posun BEFORE INSERT ON Pohyby FOR EACH ROW EXECUTE FUNCTION posun()");
  const BehKopie b = spust({"--copy-to", adresa}, zdroj.slozka.path());
  EXPECT_EQ(b.kod, cli::kChyba);
  EXPECT_TRUE(b.chyby.startsWith(QString::fromUtf8(p.chyba))) << b.chyby.toStdString();
  db::Pripojeni s;
  ASSERT_TRUE(s.otevriServer(adresa));
  for (const char* tabulka : {"Faktura", "Polozky", "Vypisy", "Pohyby"})
    EXPECT_EQ(pocet(s, tabulka), 0) << tabulka;
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, SouctyPohybu,
    ::testing::Values(
        // 0,0001 + 600,1234 + 250,5 - 42,0001; one more ten-thousandth for each of 4.
        PripadSouctuPohybu{"Castka",
                           "Kopie na serveru nesouhlasí: součet sloupce Pohyby.Castka je v "
                           "místní databázi 808,6234, na serveru 808,6238."},
        // Only the partial payment has a difference; NULL + 0,0001 stays NULL.
        PripadSouctuPohybu{"Rozdil",
                           "Kopie na serveru nesouhlasí: součet sloupce Pohyby.Rozdil je v "
                           "místní databázi 300,1266, na serveru 300,1267."}),
    [](const ::testing::TestParamInfo<PripadSouctuPohybu>& i) { return i.param.sloupec; });

}  // namespace
