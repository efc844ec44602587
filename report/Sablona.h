#pragma once
// The template as the engine uses it: pages, bands, views and queries read from the XML.
// Lengths are millimetres here; the file writes positions in pixels at 96 dpi (37.7953 to
// the centimetre) and the paper and its margins in millimetres.
#include <QByteArray>
#include <QHash>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "report/Vyraz.h"

namespace report {

namespace xml {
struct Prvek;
}

// Pixels at 96 dpi, the unit of positions in a template, to millimetres.
constexpr double kMmNaPixel = 25.4 / 96.0;

struct Pismo {
  QString rodina = QStringLiteral("Arial");
  double velikostPt = 10;
  bool tucne = false, kurziva = false, podtrzene = false, preskrtnute = false;
  QRgb barva = qRgb(0, 0, 0);
};

enum class StylCary { Plna, Carkovana, Teckovana, CarkaTecka, CarkaTeckaTecka, Dvojita };

struct Ramecek {
  enum Strana { Vlevo = 1, Vpravo = 2, Nahore = 4, Dole = 8 };
  int strany = 0;
  double sirkaMm = kMmNaPixel;
  QRgb barva = qRgb(0, 0, 0);
  StylCary styl = StylCary::Plna;
};

enum class DruhObjektu { Text, Cara, Tvar, Obrazek, KodQr };
enum class Natahovani { Ne, PodleTextu, DoVyskyPasma };
enum class VodorovneZarovnani { Vlevo, Vpravo, Stred, DoBloku };
enum class SvisleZarovnani { Nahoru, Stred, Dolu };
enum class DruhTvaru { Obdelnik, ZaoblenyObdelnik, Elipsa, Trojuhelnik, Uhlopricka1, Uhlopricka2 };

// One view of a band: its place is relative to the band's top left corner.
struct Objekt {
  DruhObjektu druh = DruhObjektu::Text;
  QString jmeno;
  double x = 0, y = 0, sirka = 0, vyska = 0;
  bool tisknout = true;  // Visible and Printable
  Natahovani natahovani = Natahovani::Ne;
  bool posouvat = true;  // moves down below a view above it that grew
  Pismo pismo;
  std::optional<QRgb> vypln;
  Ramecek ramecek;
  // Text
  QString text;
  bool vyrazy = true;  // AllowExpressions
  FormatZobrazeni format;
  VodorovneZarovnani vodorovne = VodorovneZarovnani::Vlevo;
  SvisleZarovnani svisle = SvisleZarovnani::Nahoru;
  bool zalamovat = true;
  bool orezavat = true;
  bool skrytNuly = false;
  double mezeraX = 2 * kMmNaPixel, mezeraY = 1 * kMmNaPixel, radkovani = 2 * kMmNaPixel;
  // Line
  bool uhlopricna = false;
  // Shape
  DruhTvaru tvar = DruhTvaru::Obdelnik;
  double zaobleni = 0;
  // Picture: the file's bytes (any format QImage reads) or a file beside the template
  QByteArray obrazek;
  QString souborObrazku;
  bool zachovatPomer = true, naStred = false, roztahnout = true;
  // QR symbol: an expression, else the text with [expressions]
  QString vyrazKodu;
  int urovenOpravy = 1;  // 0 L, 1 M, 2 Q, 3 H
  int tichaZona = 0;     // modules of blank margin
};

enum class DruhPasma {
  Titul,
  HlavickaStrany,
  HlavickaSloupcu,
  HlavickaDat,
  Data,
  PatickaDat,
  Souhrn,
  PatickaStrany,
  Dite,
};

struct Pasmo {
  DruhPasma druh = DruhPasma::Data;
  QString jmeno;
  double poradi = 0;  // Top in the designer: decides the order of the data bands
  double x = 0, vyska = 0, sirka = 0;
  std::vector<Objekt> objekty;
  Pismo pismo;
  std::optional<QRgb> vypln;
  bool tisknout = true;
  QString dataset;     // DataSet or DataSetName: a query's Name or UserName
  int pocetRadku = 0;  // RowCount of a data band without a dataset
  bool novaStrana = false;
  bool natahovat = false;
  bool naPrvniStrane = true, naPosledniStrane = true;
  bool opakovatNaNoveStrane = false;  // a data header reprinted on each page
  bool drzetPaticku = false;          // KeepFooter: the last row goes along with the footer
  bool dole = false;                  // PrintAtBottom: a summary at the foot of the page
  QString dite;                       // Child: a band printed right after this one
};

struct StranaSablony {
  QString jmeno;
  QSizeF papir{210, 297};
  double vlevo = 10, vpravo = 10, nahore = 10, dole = 10;
  bool titulPredHlavickou = true;
  Pismo pismo;
  std::vector<Pasmo> pasma;  // ordered by poradi
};

struct Dotaz {
  QString jmeno, uzivatelskeJmeno;
  QString sql;
  // Parameter name and its expression ("<IdFaktury>").
  std::vector<std::pair<QString, QString>> parametry;
};

struct Sablona {
  QString nazev, autor, popis;
  std::vector<StranaSablony> strany;
  std::vector<Dotaz> dotazy;
  // The template's own variables: name and value expression, in their order.
  std::vector<std::pair<QString, QString>> promenne;
  // Every named object: lower-case name -> element name ("tfrxadoquery" -> "TfrxADOQuery").
  QHash<QString, QString> objekty;

  const Dotaz* dotaz(const QString& jmeno) const;  // by Name or UserName, letter case aside
  Dotaz* dotaz(const QString& jmeno);
};

// Reads the template. Throws ChybaSestavy for a text that is not a template; what the
// engine does not know is skipped.
Sablona prectiSablonu(const QByteArray& text);
Sablona prectiSablonu(const xml::Prvek& koren);

// The values as templates write them, also used by tests.
std::optional<double> prectiDesetinne(const QString& text);  // "18,89765" or "18.89765"
std::optional<QRgb> prectiBarvu(const QString& text);        // BGR integer, $hex, clName
int prectiMnozinu(const QString& text, const char* const* jmena, int pocet);  // "5", "[a,b]"

}  // namespace report
