// The column tables of Faktura and Polozky: the database a new install creates from them is
// the first program's, the check of a file's columns, and the typed invoice read by them.
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "db/Databaze.h"
#include "db/Pripojeni.h"
#include "db/Schema.h"
#include "db/SloupceFaktury.h"
#include "db/SqliteUloziste.h"
#include "invoices/ZaznamFaktury.h"
#include "tests/DocasnaDatabaze.h"
#include "tests/SchemaVerze1.h"

namespace {

// The two tables as the first program's script wrote them, with its index of items, the
// index of corrections of version 4, and the columns later versions added declared at their
// end: a new database must still be this one.
QString tabulkyVerze1() {
  // The frozen version 1 tables, the items index, and the corrections index added by version 4.
  QString skript = QString::fromUtf8(TabulkyVerze1() +
                                     "CREATE INDEX Polozky_Id_Faktura ON Polozky (Id_Faktura);\n") +
                   db::kIndexOprav + ";\n";
  // For each table, the columns added after version 1 are declared and inserted before the "\n)"
  // that closes its CREATE TABLE.
  for (const char* tabulka : {"Faktura", "Polozky"}) {
    QString pozdejsi;
    for (const db::Sloupec& s : db::SloupceTabulky(tabulka))
      if (s.verze > 1) pozdejsi += ",\n  " + db::DeklaraceSloupce(s);
    // The search is case-sensitive and expects each table's closing parenthesis at the start of a
    // line.
    const int zacatek = skript.indexOf(QStringLiteral("CREATE TABLE %1 (").arg(tabulka));
    const int konec = skript.indexOf(QStringLiteral("\n)"), zacatek);
    // The columns are inserted only when both the statement and its end were found. Otherwise the
    // script is left unchanged.
    if (zacatek >= 0 && konec >= 0) skript.insert(konec, pozdejsi);
  }
  return skript;
}

// A database file made by a script: the frozen script and the program's are run the same way.
struct Databaze {
  // Declared before s, so the directory exists when the initializer opens the file in it. Members
  // are destroyed in reverse order, so the connection closes before the directory is removed.
  QTemporaryDir slozka;
  std::unique_ptr<db::Spojeni> s;

  explicit Databaze(const QString& skript)
      : s(db::sqlite::Otevri(slozka.filePath("t.db"), db::sqlite::Rezim::Zalozeni)) {
    // Runs the whole script, so the frozen tables and the program's template are built the same
    // way.
    s->provedSkript(skript);
  }

  // Every row of the statement, its values joined by '|'.
  QStringList radky(const QString& sql) const {
    QStringList vysledek;
    // The statement has no bound values.
    const std::unique_ptr<db::Kurzor> k = s->priprav(sql, {});
    while (k->dalsi()) {
      QStringList hodnoty;
      for (int i = 0; i < k->pocetSloupcu(); ++i) {
        const QVariant v = k->hodnota(i);
        // NULL is written as "<null>" so it cannot be confused with empty text.
        hodnoty << (v.isNull() ? QStringLiteral("<null>") : v.toString());
      }
      vysledek << hodnoty.join('|');
    }
    return vysledek;
  }

  // Whether the statement went through; one value bound as ?1 (an invalid QVariant: NULL).
  bool proved(const QString& sql, const QVariant& hodnota = QVariant()) const {
    try {
      // Binds the value only when the SQL names ?1, so statements without a parameter get none.
      s->priprav(sql, sql.contains("?1") ? QVariantList{hodnota} : QVariantList{})->dalsi();
      return true;
    } catch (const db::ChybaDatabaze&) {
      return false;
    }
  }
};

// The frozen tables, and the program's script for a new database.
struct ObeDatabaze : ::testing::Test {
  // The fixture is rebuilt for each test, so every test starts from two empty files.
  Databaze puvodni{tabulkyVerze1()};
  Databaze nova{db::SablonaDatabaze()};
};

// The template is made from the column tables and contains each table exactly once.
TEST_F(ObeDatabaze, SablonaObsahujeObeTabulkyZeSloupcu) {
  const QString skript = db::SablonaDatabaze();
  EXPECT_TRUE(skript.contains(db::VytvoreniTabulky("Faktura", db::SloupceFaktury())));
  EXPECT_TRUE(skript.contains(db::VytvoreniTabulky("Polozky", db::SloupcePolozky())));
  EXPECT_EQ(skript.count("CREATE TABLE Faktura"), 1);
  EXPECT_EQ(skript.count("CREATE TABLE Polozky"), 1);
}

TEST_F(ObeDatabaze, StejneSloupceTypyAPovinnost) {
  for (const char* tabulka : {"Faktura", "Polozky"}) {
    // cid, name, type, notnull, dflt_value, pk: the report engine reads the declared types.
    const QString sql = QStringLiteral("PRAGMA table_info(%1)").arg(tabulka);
    // The row count must equal the column table's length, so the table can list no column that the
    // file lacks.
    EXPECT_EQ(nova.radky(sql), puvodni.radky(sql)) << tabulka;
    EXPECT_EQ(nova.radky(sql).size(), int(db::SloupceTabulky(tabulka).size())) << tabulka;
  }
}

TEST_F(ObeDatabaze, StejnyTextTabulekAIndexu) {
  // The stored CREATE statements carry NOCASE, the CHECKs and AUTOINCREMENT, word for word.
  const QString sql = QStringLiteral(
      "SELECT type, name, tbl_name, sql FROM sqlite_schema WHERE tbl_name IN ('Faktura', "
      "'Polozky') AND name NOT IN ('Faktura_Rok') ORDER BY name");
  // ORDER BY name keeps the row order the same in both files whatever order the objects were
  // created in.
  EXPECT_EQ(nova.radky(sql), puvodni.radky(sql));
  // SQLite creates sqlite_sequence only for a table declared with AUTOINCREMENT.
  EXPECT_EQ(nova.radky("SELECT name FROM sqlite_schema WHERE name = 'sqlite_sequence'"),
            QStringList{"sqlite_sequence"});
}

TEST_F(ObeDatabaze, CisloBezVelikostiPismenAIdSeNeopakuje) {
  for (const Databaze* d : {&puvodni, &nova}) {
    // The row keeps its lowercase spelling, but the uppercase search still finds it.
    EXPECT_TRUE(d->proved("INSERT INTO Faktura (Cislo) VALUES (?1)", "ab2024001"));
    EXPECT_EQ(d->radky("SELECT Cislo FROM Faktura WHERE Cislo = 'AB2024001'"),
              QStringList{"ab2024001"});
    // The same number in other letter case counts as a duplicate and is refused.
    EXPECT_FALSE(d->proved("INSERT INTO Faktura (Cislo) VALUES (?1)", "AB2024001"));
    EXPECT_TRUE(d->proved("INSERT INTO Faktura (Cislo) VALUES (?1)", "ab2024002"));
    // Ids 1 and 2 were given. The refused insert took no Id.
    EXPECT_TRUE(d->proved("DELETE FROM Faktura WHERE Id = 2"));
    EXPECT_TRUE(d->proved("INSERT INTO Faktura (Cislo) VALUES (?1)", "ab2024003"));
    // AUTOINCREMENT: the Id of a deleted last row is not given again.
    EXPECT_EQ(d->radky("SELECT Id FROM Faktura WHERE Cislo = 'ab2024003'"), QStringList{"3"});
  }
}

// One column of one table.
struct Pripad {
  // The table the column belongs to.
  const char* tabulka;
  // Points into the program's column table. That table outlives the call that returns it, as the
  // address comparison in JmenaJednouAVerzeZnamePrograma shows.
  const db::Sloupec* sloupec;
};

// Every column of both tables, giving one test case per column.
std::vector<Pripad> vsechnySloupce() {
  std::vector<Pripad> p;
  for (const db::Sloupec& s : db::SloupceFaktury()) p.push_back({"Faktura", &s});
  for (const db::Sloupec& s : db::SloupcePolozky()) p.push_back({"Polozky", &s});
  return p;
}

void PrintTo(const Pripad& p, std::ostream* os) { *os << p.tabulka << "." << p.sloupec->jmeno; }

class PravidlaSloupce : public ::testing::TestWithParam<Pripad> {};

// A row with the column set to the value and every required column else filled.
bool vloz(const Databaze& d, const QString& tabulka, const QString& sloupec,
          const QVariant& hodnota) {
  // The column under test is bound as ?1.
  QStringList jmena{sloupec};
  QStringList hodnoty{"?1"};
  for (const db::Sloupec& s : db::SloupceTabulky(tabulka)) {
    // Optional columns and the tested column itself are left out, so only one value can cause a
    // refusal.
    if (!s.jePovinny() || s.nazev() == sloupec) continue;
    jmena << s.nazev();
    hodnoty << "hex(randomblob(4))";  // distinct, for the unique number
  }
  return d.proved(
      "INSERT INTO " + tabulka + " (" + jmena.join(", ") + ") VALUES (" + hodnoty.join(", ") + ")",
      hodnota);
}

// Each value is inserted into both files, and the new file must accept or refuse it exactly as the
// frozen one does.
TEST_P(PravidlaSloupce, NovaDatabazeOdmitaTotezCoPuvodni) {
  const QString tabulka = GetParam().tabulka;
  const db::Sloupec& s = *GetParam().sloupec;
  Databaze puvodni{tabulkyVerze1()};
  Databaze nova{db::SablonaDatabaze()};
  // Czech letters: the length counts characters, not bytes.
  std::vector<QVariant> hodnoty{QVariant(), QString(), QString("ř")};
  // Text columns also get a value of exactly the allowed length and one a character longer. With a
  // length of 5 these are "čččč9" and "ččččč9". In UTF-8 that is 9 and 11 bytes, so a byte limit
  // would refuse both.
  if (s.typ == db::TypSloupce::Text) {
    hodnoty.push_back(QString(s.delka - 1, QChar(u'č')) + "9");
    hodnoty.push_back(QString(s.delka, QChar(u'č')) + "9");
  }
  for (const QVariant& h : hodnoty) {
    // The frozen file's answer is the expected one.
    const bool prijato = vloz(puvodni, tabulka, s.nazev(), h);
    EXPECT_EQ(vloz(nova, tabulka, s.nazev(), h), prijato)
        << tabulka.toStdString() << "." << s.jmeno << " = "
        << (h.isValid() ? h.toString().toStdString() : "NULL");
  }
  // The program's own rule agrees with the file's.
  EXPECT_EQ(vloz(nova, tabulka, s.nazev(), QVariant()), !s.jePovinny());
}

// One test per column, named table_column, for example Faktura_Cislo.
INSTANTIATE_TEST_SUITE_P(VsechnySloupce, PravidlaSloupce, ::testing::ValuesIn(vsechnySloupce()),
                         [](const ::testing::TestParamInfo<Pripad>& i) {
                           return std::string(i.param.tabulka) + "_" + i.param.sloupec->jmeno;
                         });

// Names must be unique regardless of letter case, versions must lie between 1 and the current
// schema version, and only text columns may have a length.
TEST(SloupceFaktury, JmenaJednouAVerzeZnamePrograma) {
  for (const char* tabulka : {"Faktura", "Polozky"}) {
    QSet<QString> jmena;
    for (const db::Sloupec& s : db::SloupceTabulky(tabulka)) {
      EXPECT_FALSE(jmena.contains(s.nazev().toLower())) << s.jmeno;
      jmena.insert(s.nazev().toLower());
      EXPECT_GE(s.verze, 1) << s.jmeno;
      EXPECT_LE(s.verze, db::kVerzeSchematu) << s.jmeno;
      EXPECT_EQ(s.typ == db::TypSloupce::Text, s.delka > 0) << s.jmeno;
    }
  }
  // A table without a column list gives an empty list.
  EXPECT_TRUE(db::SloupceTabulky("Verze").empty());
  // The lookup ignores letter case and returns the same table object.
  EXPECT_EQ(&db::SloupceTabulky("faktura"), &db::SloupceFaktury());
}

// The groups keep the order of the column table.
TEST(SloupceFaktury, SkupinyTakJakJeCtePravidla) {
  EXPECT_EQ(db::SloupceSkupiny(db::SloupceFaktury(), db::SkupinaSloupce::Odberatel),
            (QStringList{"KodOdberatele", "Nazev1", "Nazev2", "OdpovednaOsoba", "UliceCislo", "PSC",
                         "Mesto", "Stat", "IC", "DIC"}));
  EXPECT_EQ(db::SloupceSkupiny(db::SloupcePolozky(), db::SkupinaSloupce::Cisla),
            (QStringList{"MerJednotka", "PocetMJ", "CenaMJ", "CenaBezDPH", "SazbaDPH", "DPH",
                         "CenaCelkem"}));
  // The position in the column table: Cislo is second, and an unknown name gives -1.
  EXPECT_EQ(db::IndexSloupce(db::SloupceFaktury(), "Cislo"), 1);
  EXPECT_EQ(db::IndexSloupce(db::SloupceFaktury(), "Neni"), -1);
}

// The columns of a file: what it must have at its version, extra ones allowed.
struct PripadSouboru {
  // Also the test name.
  const char* nazev;
  const char* tabulka;
  // The column names found in the file.
  QStringList sloupceSouboru;
  // The file's schema version.
  int verze;
  // The columns the check must report, in table order and in the program's spelling.
  QStringList chybi;
};

// The columns of Faktura up to the version.
QStringList sloupceFaktury(int verze = db::kVerzeSchematu) {
  // Defaults to the current version, so it lists every column of Faktura.
  QStringList s;
  for (const db::Sloupec& c : db::SloupceFaktury())
    if (c.verze <= verze) s << c.nazev();
  return s;
}

void PrintTo(const PripadSouboru& p, std::ostream* os) { *os << p.nazev; }

class KontrolaSouboru : public ::testing::TestWithParam<PripadSouboru> {};

TEST_P(KontrolaSouboru, ChybejiciSloupceFaktury) {
  EXPECT_EQ(db::ChybejiciSloupce(GetParam().tabulka, GetParam().sloupceSouboru, GetParam().verze),
            GetParam().chybi);
}

// An empty file misses every version 1 column. A lowercase table name and lowercase columns still
// match, and the missing ones are listed in the program's spelling.
INSTANTIATE_TEST_SUITE_P(
    Soubory, KontrolaSouboru,
    ::testing::Values(PripadSouboru{"Uplny", "Faktura", sloupceFaktury(), 1, {}},
                      PripadSouboru{"VelikostPismen",
                                    "Faktura",
                                    sloupceFaktury().replaceInStrings("Cislo", "CISLO"),
                                    1,
                                    {}},
                      PripadSouboru{
                          "NavicCiziSloupec", "Faktura", sloupceFaktury() << "Poznamka", 2, {}},
                      PripadSouboru{"BezStatu",
                                    "Faktura",
                                    [] {
                                      // The full list without Stat.
                                      QStringList s = sloupceFaktury();
                                      s.removeAll("Stat");
                                      return s;
                                    }(),
                                    1,
                                    {"Stat"}},
                      PripadSouboru{"Prazdny", "Faktura", {}, 1, sloupceFaktury(1)},
                      PripadSouboru{"PolozkyMalymiPismeny",
                                    "polozky",
                                    {"id", "id_faktura", "kod"},
                                    1,
                                    {"OznaceniDodavky", "MerJednotka", "PocetMJ", "CenaMJ",
                                     "CenaBezDPH", "SazbaDPH", "DPH", "CenaCelkem", "PouzeText"}},
                      // An unknown table asks for nothing.
                      PripadSouboru{"JinaTabulka", "Verze", {}, 1, {}}),
    [](const ::testing::TestParamInfo<PripadSouboru>& i) { return std::string(i.param.nazev); });

// A column added at version 3 is not required from a version 2 file. Names match regardless of
// letter case.
TEST(KontrolaSouboruVerze, SloupecNovejsiVerzeSeUStarehoSouboruNevyzaduje) {
  const std::vector<db::Sloupec> sloupce{
      {"Id", db::TypSloupce::Id, 0, db::kZadna, db::SkupinaSloupce::Klic, 1, nullptr},
      {"Novy", db::TypSloupce::Text, 5, db::kZadna, db::SkupinaSloupce::Doklad, 3, nullptr}};
  EXPECT_EQ(db::ChybejiciSloupce(sloupce, {"id"}, 2), QStringList{});
  EXPECT_EQ(db::ChybejiciSloupce(sloupce, {"id"}, 3), QStringList{"Novy"});
  EXPECT_EQ(db::ChybejiciSloupce(sloupce, {"ID", "NOVY"}, 3), QStringList{});
  // A text column is declared as VARCHAR with a CHECK on its length.
  EXPECT_EQ(db::DeklaraceSloupce(sloupce[1]), "Novy VARCHAR(5) CHECK (length(Novy) <= 5)");
}

TEST(ZaznamFaktury, HlavickaAPolozkaPodleJmenSloupcu) {
  DocasnaDatabaze d;
  // DatumVystaveni carries a time part and DatumUhrady is NULL. Castka has a fifth decimal so the
  // reading can be seen to round to the ten-thousandth.
  d.pripojeni.proved(
      "INSERT INTO Faktura (Cislo, VariabilniSymbol, Objednavka, Prijemce, Vyskladneni, "
      "FormaUhrady, DatumPlneni, DatumVystaveni, DatumSplatnosti, DatumUhrady, Mena, "
      "KodOdberatele, Nazev1, Nazev2, OdpovednaOsoba, UliceCislo, PSC, Mesto, Stat, IC, DIC, "
      "Komentar1, Komentar2, Castka, Uhrada) VALUES ('2024001', 'vs', 'obj', 'prij', 'vysk', "
      "'PP', '2024-01-02', '2024-01-03 00:00:00', '2024-01-04', NULL, 'CZK', 'kod', 'n1', 'n2', "
      "'os', 'ul', '11000', 'mes', 'st', '12345679', 'CZ12345679', 'k1', 'k2', 121.00004, 20)");
  d.pripojeni.proved(
      "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, PocetMJ, CenaMJ, "
      "CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText) VALUES (1, 'K', 'Zboží', 'ks', 2.5, "
      "40, 100, 21, 21, 121, 0)");
  // A fresh database gives the first invoice Id 1.
  db::Prikaz h(d.pripojeni, VyberHlavicek() + " WHERE Id = ?", {1});
  ASSERT_TRUE(h.dalsi());
  const HlavickaFaktury f = HlavickaZRadku(h);
  EXPECT_EQ(f.id, 1);
  // The text fields listed in the same order as the expected values below.
  const QStringList texty{f.cislo,
                          f.variabilniSymbol,
                          f.objednavka,
                          f.prijemce,
                          f.vyskladneni,
                          f.formaUhrady,
                          f.mena,
                          f.kodOdberatele,
                          f.nazev1,
                          f.nazev2,
                          f.odpovednaOsoba,
                          f.uliceCislo,
                          f.psc,
                          f.mesto,
                          f.stat,
                          f.ic,
                          f.dic,
                          f.komentar1,
                          f.komentar2};
  EXPECT_EQ(texty,
            (QStringList{"2024001", "vs", "obj", "prij", "vysk", "PP", "CZK", "kod", "n1", "n2",
                         "os", "ul", "11000", "mes", "st", "12345679", "CZ12345679", "k1", "k2"}));
  EXPECT_EQ(f.datumPlneni, QDate(2024, 1, 2));
  // The time part of DatumVystaveni is dropped and only the date remains.
  EXPECT_EQ(f.datumVystaveni, QDate(2024, 1, 3));
  EXPECT_EQ(f.datumSplatnosti, QDate(2024, 1, 4));
  // A NULL date becomes a null QDate.
  EXPECT_TRUE(f.datumUhrady.isNull());
  EXPECT_EQ(f.castka, 121.0);  // to the ten-thousandth
  EXPECT_EQ(f.uhrada, 20.0);

  db::Prikaz p(d.pripojeni, VyberPolozek() + " WHERE Id_Faktura = ?", {1});
  ASSERT_TRUE(p.dalsi());
  const PolozkaFaktury t = PolozkaZRadku(p);
  EXPECT_EQ(t.idFaktury, 1);
  EXPECT_EQ(t.kod, "K");
  EXPECT_EQ(t.oznaceni, "Zboží");
  EXPECT_EQ(t.jednotka, "ks");
  EXPECT_EQ(t.pocet, 2.5);
  EXPECT_EQ(t.cenaMJ, 40.0);
  EXPECT_EQ(t.castky.zaklad, 100.0);
  EXPECT_EQ(t.castky.sazba, 21);
  EXPECT_EQ(t.castky.dph, 21.0);
  EXPECT_EQ(t.castky.celkem, 121.0);
  EXPECT_FALSE(t.castky.pouzeText);
  // The invoice has only this one item.
  EXPECT_FALSE(p.dalsi());
}

}  // namespace
