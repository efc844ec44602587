// The pager by tables: band heights in, page breaks out. No template, no data, no painting:
// a stand-in layout gives fixed heights and notes which band lands on which page. Then the
// pages handed over one by one (the PDF's way) against the pages kept (the preview's way).
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "report/Sazba.h"
#include "report/Sestava.h"
#include "report/Strana.h"
#include "report/Strankovani.h"

using namespace report;

namespace {

// A data group on pages of one template page.
struct Zadani {
  RozmeryStrany strana{100, 10, 10, 0};  // paper 100 mm, margins 10 mm, no page footer
  double hlavickaStrany = 0;             // printed at the top of every page; 0 none
  std::optional<double> patickaStrany;   // at the foot of every page
  PravidlaPaticky pravidla;
  std::optional<double> hlavicka, paticka;  // of the group
  std::vector<double> radky;
  bool drzetPaticku = false, radekNaNovouStranu = false;
};

// Each page's bands in order: "H" page header, "GH" group header, "0", "1"... rows,
// "GF" group footer, "F" page footer.
using Strany = std::vector<std::vector<std::string>>;

class Simulace final : public PasmaSkupiny {
 public:
  explicit Simulace(const Zadani& z) : z_(z) {
    if (z.patickaStrany) z_.strana.paticka = *z.patickaStrany;
  }

  Strany rozloz() {
    zacniStranu(true);
    SkupinaPasem s;
    s.radku = int(z_.radky.size());
    s.hlavicka = z_.hlavicka.has_value();
    s.paticka = z_.paticka.has_value();
    s.drzetPaticku = z_.drzetPaticku;
    s.radekNaNovouStranu = z_.radekNaNovouStranu;
    rozlozSkupinu(strankovac, *this, s);
    dokonciStranu(true);
    return strany;
  }

  double radek(int i) override { return z_.radky[size_t(i)]; }
  double hlavicka() override { return *z_.hlavicka; }
  double paticka() override { return *z_.paticka; }
  void umistiHlavicku() override { poloz("GH", *z_.hlavicka); }
  void umistiRadek(int i, bool) override { poloz(std::to_string(i), z_.radky[size_t(i)]); }
  void umistiPaticku() override { poloz("GF", *z_.paticka); }
  void odeberRadek(int i) override {
    ASSERT_EQ(strany.back().back(), std::to_string(i));
    strany.back().pop_back();
  }
  void zalom() override {
    dokonciStranu(false);
    zacniStranu(false);
  }

  Strankovac strankovac;
  Strany strany;
  std::vector<double> yPaticek;  // where each page footer stood

 private:
  void zacniStranu(bool prvni) {
    strankovac.zacniStranu(z_.strana, prvni);
    strany.emplace_back();
    if (z_.hlavickaStrany > 0) poloz("H", z_.hlavickaStrany);
    strankovac.zacniTelo();
  }
  void dokonciStranu(bool posledni) {
    if (!z_.patickaStrany ||
        !tiskneSePaticka(z_.pravidla, strankovac.stranaOddilu() == 1, posledni))
      return;
    strankovac.naY(strankovac.yPaticky(*z_.patickaStrany));
    yPaticek.push_back(strankovac.y());
    poloz("F", *z_.patickaStrany);
  }
  void poloz(const std::string& co, double vyska) {
    strankovac.umisti(vyska);
    strany.back().push_back(co);
  }

  Zadani z_;
};

struct Pripad {
  const char* jmeno;
  Zadani zadani;
  Strany ocekavane;
};

Zadani radky(std::vector<double> vysky) {
  Zadani z;
  z.radky = std::move(vysky);
  return z;
}

std::vector<Pripad> pripady() {
  std::vector<Pripad> p;
  // Body 10..90 mm: four rows of 20 mm a page.
  p.push_back({"preteceni",
               radky({20, 20, 20, 20, 20, 20, 20, 20, 20, 20}),
               {{"0", "1", "2", "3"}, {"4", "5", "6", "7"}, {"8", "9"}}});
  // Exactly full: the fifth row starts the next page, no empty page follows.
  p.push_back({"presne_plna", radky({40, 40, 40}), {{"0", "1"}, {"2"}}});
  // A band taller than the body goes to a page of its own and runs past its foot once.
  p.push_back({"pasmo_vyssi_nez_strana", radky({30, 100, 30}), {{"0"}, {"1"}, {"2"}}});
  p.push_back({"vysoke_pasmo_na_zacatku", radky({100, 10}), {{"0"}, {"1"}}});
  {
    Zadani z = radky({20, 20, 20, 20});
    z.hlavicka = 10;
    z.paticka = 10;
    p.push_back({"hlavicka_a_paticka_skupiny", z, {{"GH", "0", "1", "2"}, {"3", "GF"}}});
  }
  {
    Zadani z = radky({20, 20, 20, 20});
    z.paticka = 10;
    p.push_back({"paticka_sama_na_dalsi_strane", z, {{"0", "1", "2", "3"}, {"GF"}}});
    z.drzetPaticku = true;
    p.push_back({"drzet_paticku_vezme_posledni_radek", z, {{"0", "1", "2"}, {"3", "GF"}}});
  }
  {
    // The last row is alone on its page: KeepFooter cannot help, the footer goes alone.
    Zadani z = radky({40, 40, 75});
    z.paticka = 10;
    z.drzetPaticku = true;
    p.push_back({"drzet_paticku_radek_sam", z, {{"0", "1"}, {"2"}, {"GF"}}});
  }
  {
    // A page footer of 10 mm ends the body at 80 mm: three rows of 20 a page.
    Zadani z = radky({20, 20, 20, 20, 20, 20, 20});
    z.patickaStrany = 10;
    p.push_back(
        {"paticka_strany_na_kazde", z, {{"0", "1", "2", "F"}, {"3", "4", "5", "F"}, {"6", "F"}}});
    z.pravidla = {false, false};
    p.push_back(
        {"paticka_strany_jen_uprostred", z, {{"0", "1", "2"}, {"3", "4", "5", "F"}, {"6"}}});
  }
  {
    Zadani z = radky({10, 10, 10});
    z.hlavickaStrany = 15;
    z.radekNaNovouStranu = true;
    p.push_back({"radek_na_novou_stranu", z, {{"H", "0"}, {"H", "1"}, {"H", "2"}}});
  }
  return p;
}

class Strankovani : public ::testing::TestWithParam<Pripad> {};

TEST_P(Strankovani, VyskyPasemDajiZlomyStran) {
  const Pripad& p = GetParam();
  Simulace s(p.zadani);
  EXPECT_EQ(s.rozloz(), p.ocekavane);
  EXPECT_EQ(s.strankovac.strana(), int(p.ocekavane.size()));
}

INSTANTIATE_TEST_SUITE_P(Tabulka, Strankovani, ::testing::ValuesIn(pripady()),
                         [](const auto& info) { return std::string(info.param.jmeno); });

TEST(Strankovac, PatickaStranyStojiNaDolnimOkraji) {
  Zadani z = radky({20, 20, 20, 20, 20, 20, 20});
  z.patickaStrany = 10;
  Simulace s(z);
  s.rozloz();
  EXPECT_EQ(s.yPaticek, (std::vector<double>{80, 80, 80}));
}

TEST(Strankovac, HorniOkrajAZacatekTela) {
  Strankovac s;
  s.zacniStranu({200, 15, 10, 20}, true);
  EXPECT_DOUBLE_EQ(s.y(), 15);
  EXPECT_DOUBLE_EQ(s.dolniMez(), 170);
  EXPECT_TRUE(s.naZacatku());
  EXPECT_DOUBLE_EQ(s.umisti(25), 15);
  s.zacniTelo();
  EXPECT_TRUE(s.naZacatku());
  EXPECT_FALSE(s.zalomitPred(500));  // nothing on the body yet: it goes here
  s.umisti(100);
  EXPECT_TRUE(s.vejdeSe(30));
  EXPECT_FALSE(s.vejdeSe(30.01));
  EXPECT_TRUE(s.zalomitPred(30.01));
  s.zacniStranu({200, 15, 10, 20}, false);
  EXPECT_EQ(s.strana(), 2);
  EXPECT_EQ(s.stranaOddilu(), 2);
  s.zacniStranu({200, 15, 10, 20}, true);
  EXPECT_EQ(s.strana(), 3);
  EXPECT_EQ(s.stranaOddilu(), 1);
}

// Page x of y: the passes a layout needs and the count its last pass prints.
struct PripadCelku {
  const char* jmeno;
  bool ptaSe, meniSazbu;
  std::vector<int> stranPriCelku;  // pages a pass makes, by the pass
  int celkem;                      // what the last pass prints
  int pruchodu;                    // passes that only count
};

class CelkemStran : public ::testing::TestWithParam<PripadCelku> {};

TEST_P(CelkemStran, PocetPruchoduACelek) {
  const PripadCelku& p = GetParam();
  std::vector<int> dostaly;
  const int celkem = celkemStran([&](int c) {
    dostaly.push_back(c);
    return Pruchod{p.stranPriCelku[dostaly.size() - 1], p.ptaSe, p.meniSazbu};
  });
  EXPECT_EQ(celkem, p.celkem);
  EXPECT_EQ(int(dostaly.size()), p.pruchodu);
  EXPECT_EQ(dostaly.front(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tabulka, CelkemStran,
                         ::testing::Values(PripadCelku{"neptaSe", false, false, {3}, 0, 1},
                                           PripadCelku{"pevnaSazba", true, false, {500}, 500, 1},
                                           PripadCelku{"ustalena", true, true, {3, 3}, 3, 2},
                                           PripadCelku{"posunuta", true, true, {3, 4}, 4, 2}),
                         [](const auto& info) { return std::string(info.param.jmeno); });

// What a page shows, element by element: kind, box, text and glyphs.
QStringList popis(const Dokument::Strana& s) {
  QStringList v{QStringLiteral("%1x%2").arg(s.velikost.width()).arg(s.velikost.height())};
  for (const Prvek& p : s.prvky) {
    QString r = QStringLiteral("%1 %2,%3 %4x%5")
                    .arg(int(p.druh))
                    .arg(p.r.x(), 0, 'g', 17)
                    .arg(p.r.y(), 0, 'g', 17)
                    .arg(p.r.width(), 0, 'g', 17)
                    .arg(p.r.height(), 0, 'g', 17);
    if (p.text) {
      r += u' ' + p.text->obsah;
      for (const BehTextu& b : p.text->behy)
        for (size_t i = 0; i < b.glyfy.size(); ++i)
          r += QStringLiteral(" %1@%2,%3")
                   .arg(b.glyfy[i])
                   .arg(b.x[i], 0, 'g', 17)
                   .arg(b.y, 0, 'g', 17);
    }
    if (p.qr) r += QStringLiteral(" qr%1").arg(p.qr->rozmer);
    v << r;
  }
  return v;
}

// Rows of 6 mm on 100 mm pages: a header repeated on each page, a footer with a sum kept
// with the last row, the page count in the page footer (grown to its text when rust).
QByteArray sablona(int radku, const char* paticka, const char* rust) {
  return QByteArray(
             "<TfrxReport><TfrxReportPage Name=\"Page1\" PaperWidth=\"100\" PaperHeight=\"100\" "
             "LeftMargin=\"5\" RightMargin=\"5\" TopMargin=\"5\" BottomMargin=\"5\">"
             "<TfrxReportTitle Name=\"T\" Height=\"20\"><TfrxMemoView Name=\"M\" Width=\"300\" "
             "Height=\"20\" Text=\"Přehled\"/></TfrxReportTitle>"
             "<TfrxHeader Name=\"H\" Height=\"20\" ReprintOnNewPage=\"True\"><TfrxMemoView "
             "Name=\"HM\" Width=\"300\" Height=\"20\" Text=\"Řádek\"/></TfrxHeader>"
             "<TfrxMasterData Name=\"MasterData1\" Height=\"22\" RowCount=\"") +
         QByteArray::number(radku) +
         "\" KeepFooter=\"True\"><TfrxMemoView Name=\"R\" Width=\"300\" Height=\"22\" "
         "Text=\"Řádek [Line#] na straně [Page#]\"/></TfrxMasterData>"
         "<TfrxFooter Name=\"F\" Height=\"30\"><TfrxMemoView Name=\"FM\" Width=\"300\" "
         "Height=\"30\" Text=\"Součet [SUM(1,MasterData1)]\"/></TfrxFooter>"
         "<TfrxPageFooter Name=\"PF\" Height=\"20\"><TfrxMemoView Name=\"PM\" Width=\"60\" "
         "Height=\"20\" " +
         QByteArray(rust) + " Text=\"" + paticka +
         "\"/></TfrxPageFooter></TfrxReportPage></TfrxReport>";
}

struct PripadProudu {
  const char* jmeno;
  QByteArray xml;
};

class PoStranach : public ::testing::TestWithParam<PripadProudu> {};

TEST_P(PoStranach, StranyJsouStejneJakoVDokumentu) {
  const Sablona sablona = prectiSablonu(GetParam().xml);
  std::vector<Promenna> promenne;
  for (const auto& [jmeno, hodnota] : sablona.promenne) promenne.push_back({jmeno, hodnota, true});
  VstupSazby vstup;
  vstup.sablona = &sablona;
  vstup.promenne = &promenne;
  const auto strany = vysazej(vstup);
  std::vector<QStringList> predane;
  const int pocet =
      vysazejPoStranach(vstup, [&](const Dokument::Strana& s) { predane.push_back(popis(s)); });
  ASSERT_GT(strany.size(), 3u);
  EXPECT_EQ(pocet, int(strany.size()));
  ASSERT_EQ(predane.size(), strany.size());
  for (size_t i = 0; i < strany.size(); ++i) EXPECT_EQ(predane[i], popis(*strany[i])) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Sablony, PoStranach,
    ::testing::Values(
        PripadProudu{"bezCelku", sablona(60, "Strana [Page#]", "")},
        PripadProudu{"celekStran", sablona(60, "Strana [Page#] z [TotalPages#]", "")},
        // The footer grows with its text, the count in it: the count may move the layout.
        PripadProudu{"celekMeniSazbu",
                     sablona(60, "Strana [Page#] ze všech [TotalPages#] stran sestavy",
                             "StretchMode=\"smActualHeight\"")},
        PripadProudu{"celekVSouctu",
                     sablona(45, "[Page#]/[TotalPages#] [SUM(1,MasterData1)]", "")}),
    [](const auto& info) { return std::string(info.param.jmeno); });

// Straight into a PDF: the same file as the prepared document's but for its date; a file
// that cannot be written is a write fault, a template's fault stays a template's.
TEST(PripravDoPdf, StejnySouborAChybyZapisuZvlast) {
  QTemporaryDir slozka;
  ASSERT_TRUE(slozka.isValid());
  const Dokument::MetadataPdf metadata{QStringLiteral("Přehled"), QStringLiteral("tester"),
                                       QStringLiteral("Tarvion")};
  Sestava s;
  s.nactiText(sablona(60, "Strana [Page#] z [TotalPages#]", ""));
  const QString proud = slozka.filePath(QStringLiteral("proud.pdf"));
  const QString cely = slozka.filePath(QStringLiteral("cely.pdf"));
  s.pripravDoPdf(proud, metadata);
  s.priprav().ulozPdf(cely, metadata);
  EXPECT_EQ(QFileInfo(proud).size(), QFileInfo(cely).size());

  EXPECT_THROW(s.pripravDoPdf(slozka.filePath(QStringLiteral("neni/x.pdf")), metadata),
               ChybaZapisuSestavy);

  Sestava chybna;
  chybna.nactiText(sablona(60, "[NeznamaPromenna]", ""));
  const QString nic = slozka.filePath(QStringLiteral("nic.pdf"));
  try {
    chybna.pripravDoPdf(nic, metadata);
    ADD_FAILURE() << "an unknown variable is a fault";
  } catch (const ChybaZapisuSestavy& e) {
    ADD_FAILURE() << e.text().toStdString();
  } catch (const ChybaSestavy&) {
  }
  EXPECT_FALSE(QFile::exists(nic));
}

}  // namespace
