/*
 * Turns the parsed XML tree of a report template into a Sablona: its pages, their bands, the
 * objects in each band, its queries and its variables. prectiSablonu checks the root element and
 * hands it to projdi. projdi walks the tree recursively, records element names, and passes pages,
 * queries and the variable list to their readers. Attribute readers fall back to defaults on
 * missing or unreadable values and clamp numbers into fixed ranges, so a damaged attribute changes
 * a value without stopping the read. Fonts pass from page to band to object through prectiPismo.
 */
#include "report/Sablona.h"

#include <algorithm>
#include <cmath>

#include "report/Sestava.h"
#include "report/XmlCteni.h"

namespace report {

namespace {

// Positions far outside any paper are a damaged file, not a layout to follow.
constexpr double kNejvetsiRozmerPx = 100000;

// A missing attribute reads as empty text.
QString hodnota(const xml::Prvek& p, const char* jmeno) {
  const QString* h = p.atribut(QLatin1String(jmeno));
  return h ? *h : QString();
}

// True when the attribute is present, even with an empty value.
bool ma(const xml::Prvek& p, const char* jmeno) { return p.atribut(QLatin1String(jmeno)); }

// A missing or unreadable value gives the default: "abc" gives vychozi, "1,5" gives 1.5.
double desetinne(const xml::Prvek& p, const char* jmeno, double vychozi) {
  const QString* h = p.atribut(QLatin1String(jmeno));
  if (!h) return vychozi;
  return prectiDesetinne(*h).value_or(vychozi);
}

double pixely(const xml::Prvek& p, const char* jmeno, double vychozi = 0) {
  const double px = desetinne(p, jmeno, vychozi);
  // Clamped before scaling, so 1e9 becomes 100000 times kMmNaPixel.
  return std::clamp(px, -kNejvetsiRozmerPx, kNejvetsiRozmerPx) * kMmNaPixel;
}

bool logicke(const xml::Prvek& p, const char* jmeno, bool vychozi) {
  const QString* h = p.atribut(QLatin1String(jmeno));
  if (!h) return vychozi;
  const QString t = h->trimmed();
  // Accepts True and False in any case, and 1, -1 and 0. Anything else, such as "yes", keeps the
  // default.
  if (t.compare(u"True", Qt::CaseInsensitive) == 0 || t == u"1" || t == u"-1") return true;
  if (t.compare(u"False", Qt::CaseInsensitive) == 0 || t == u"0") return false;
  return vychozi;
}

bool rovno(const QString& a, const char* b) {
  // Surrounding blanks and letter case are ignored.
  return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Font.* over the inherited font; ParentFont="False" starts from the default font.
Pismo prectiPismo(const xml::Prvek& p, const Pismo& rodic) {
  Pismo f = logicke(p, "ParentFont", true) ? rodic : Pismo{};
  if (const QString* h = p.atribut(u"Font.Name"); h && !h->trimmed().isEmpty())
    f.rodina = h->trimmed();
  if (const QString* h = p.atribut(u"Font.Size")) {
    // A size of zero or below is ignored.
    if (const auto v = prectiDesetinne(*h); v && *v > 0) f.velikostPt = *v;
  }
  // Font.Height: pixels at 96 dpi, negative for the character height.
  if (const QString* h = p.atribut(u"Font.Height")) {
    // Read after Font.Size, so it wins when both are present; -16 gives 16 * 72 / 96 = 12 pt.
    if (const auto v = prectiDesetinne(*h); v && *v != 0) f.velikostPt = std::fabs(*v) * 72 / 96;
  }
  // The clamp also applies to an inherited size.
  f.velikostPt = std::clamp(f.velikostPt, 1.0, 500.0);
  if (const QString* h = p.atribut(u"Font.Style")) {
    static const char* const jmena[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
    // Bit i stands for the i-th name, so "[fsBold,fsUnderline]" gives 1 | 4 = 5.
    const int styl = prectiMnozinu(*h, jmena, 4);
    // A Font.Style attribute replaces all four inherited flags, so "[]" clears a band's bold.
    f.tucne = styl & 1;
    f.kurziva = styl & 2;
    f.podtrzene = styl & 4;
    f.preskrtnute = styl & 8;
  }
  // An unreadable colour keeps the inherited one.
  if (const QString* h = p.atribut(u"Font.Color")) f.barva = prectiBarvu(*h).value_or(f.barva);
  return f;
}

// Color in older files, Fill.BackColor in newer ones.
std::optional<QRgb> prectiVypln(const xml::Prvek& p) {
  // When Fill.BackColor is present it decides alone, even when it gives no colour.
  if (const QString* h = p.atribut(u"Fill.BackColor")) return prectiBarvu(*h);
  if (const QString* h = p.atribut(u"Color")) return prectiBarvu(*h);
  return std::nullopt;
}

Ramecek prectiRamecek(const xml::Prvek& p) {
  Ramecek r;
  static const char* const jmena[] = {"ftLeft", "ftRight", "ftTop", "ftBottom"};
  // ftLeft to ftBottom are bits 1, 2, 4 and 8, so 15 means all four sides.
  r.strany = prectiMnozinu(hodnota(p, "Frame.Typ"), jmena, 4);
  // Width defaults to 1 and is clamped to 0..100 before scaling.
  r.sirkaMm = std::clamp(desetinne(p, "Frame.Width", 1), 0.0, 100.0) * kMmNaPixel;
  if (const QString* h = p.atribut(u"Frame.Color")) {
    // clNone: no line at all
    if (const auto b = prectiBarvu(*h)) {
      r.barva = *b;
    } else {
      r.sirkaMm = 0;
    }
  }
  const QString styl = hodnota(p, "Frame.Style");
  // Exact matches only, so "fsDashDot" does not also set Carkovana; an unknown style keeps the
  // default.
  if (rovno(styl, "fsDash")) r.styl = StylCary::Carkovana;
  if (rovno(styl, "fsDot")) r.styl = StylCary::Teckovana;
  if (rovno(styl, "fsDashDot")) r.styl = StylCary::CarkaTecka;
  if (rovno(styl, "fsDashDotDot")) r.styl = StylCary::CarkaTeckaTecka;
  if (rovno(styl, "fsDouble")) r.styl = StylCary::Dvojita;
  return r;
}

// Templates of the TStrings habit end a text with a line break that shows nothing.
QString textObjektu(const xml::Prvek& p) {
  // The first attribute present wins, in this order, even when its value is empty.
  for (const char* jmeno : {"Text", "Memo.UTF8W", "Memo.UTF8", "Memo.Text", "Memo", "Lines.Text"}) {
    if (const QString* h = p.atribut(QLatin1String(jmeno))) {
      QString t = *h;
      // CRLF is replaced first, then a lone CR, so "a\r\nb\rc" becomes "a\nb\nc".
      t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
      t.replace(u'\r', u'\n');
      // Only one trailing break is dropped, so "a\n\n" keeps an empty last line as "a\n".
      if (t.endsWith(u'\n')) t.chop(1);
      return t;
    }
  }
  return {};
}

FormatZobrazeni prectiFormat(const xml::Prvek& p) {
  FormatZobrazeni f;
  f.vzor = hodnota(p, "DisplayFormat.FormatStr");
  const QString druh = hodnota(p, "DisplayFormat.Kind");
  // Kind names must match exactly. With no kind, a pattern such as "#,##0.00" counts as numeric
  // and one such as "dd.mm.yyyy" as a date.
  if (rovno(druh, "fkNumeric")) {
    f.druh = FormatZobrazeni::Druh::Cislo;
  } else if (rovno(druh, "fkDateTime")) {
    f.druh = FormatZobrazeni::Druh::Datum;
  } else if (rovno(druh, "fkText")) {
    f.druh = FormatZobrazeni::Druh::Text;
  } else if (druh.trimmed().isEmpty() && !f.vzor.isEmpty()) {
    // No kind written: the pattern tells what it formats.
    f.druh = f.vzor.startsWith(u'%') || f.vzor.contains(u'#') || f.vzor.contains(u'0')
                 ? FormatZobrazeni::Druh::Cislo
                 : FormatZobrazeni::Druh::Datum;
  }
  // An empty pattern means no formatting, even when a kind is named.
  if (f.vzor.isEmpty()) f.druh = FormatZobrazeni::Druh::Zadny;
  return f;
}

// Pairs hex digits into bytes and skips every other character; an odd last digit is dropped, so "4
// 1 4" gives the single byte 0x41.
QByteArray zHex(const QString& text) {
  QByteArray v;
  v.reserve(text.size() / 2);
  int horni = -1;
  for (const QChar c : text) {
    const int d = c.isDigit()                ? c.unicode() - '0'
                  : (c >= u'a' && c <= u'f') ? c.unicode() - 'a' + 10
                  : (c >= u'A' && c <= u'F') ? c.unicode() - 'A' + 10
                                             : -1;
    if (d < 0) continue;
    if (horni < 0) {
      horni = d;
    } else {
      v.append(char(horni * 16 + d));
      horni = -1;
    }
  }
  return v;
}

// Picture.PropData: the picture class's name and size in front of the image file itself,
// which starts where a known image signature does.
QByteArray obrazekZDat(const QByteArray& data) {
  static const QByteArray podpisy[] = {QByteArray("\x89PNG", 4), QByteArray("\xFF\xD8\xFF", 3),
                                       QByteArray("GIF8"), QByteArray("BM")};
  // The earliest signature found wins; if there is none, the picture is empty.
  qsizetype nejdrive = -1;
  for (const QByteArray& podpis : podpisy) {
    const qsizetype i = data.indexOf(podpis);
    if (i >= 0 && (nejdrive < 0 || i < nejdrive)) nejdrive = i;
  }
  return nejdrive < 0 ? QByteArray() : data.mid(nejdrive);
}

void prectiSpolecne(const xml::Prvek& p, Objekt& o) {
  o.jmeno = hodnota(p, "Name");
  o.x = pixely(p, "Left");
  o.y = pixely(p, "Top");
  o.sirka = pixely(p, "Width");
  o.vyska = pixely(p, "Height");
  // Hidden when either Visible or Printable is false.
  o.tisknout = logicke(p, "Visible", true) && logicke(p, "Printable", true);
  const QString natahovani = hodnota(p, "StretchMode");
  // Any StretchMode containing ActualHeight, or AutoHeight true, stretches to the text.
  // smMaxHeight is checked afterwards and overrides both.
  if (natahovani.contains(QLatin1String("ActualHeight"), Qt::CaseInsensitive) ||
      logicke(p, "AutoHeight", false))
    o.natahovani = Natahovani::PodleTextu;
  if (rovno(natahovani, "smMaxHeight")) o.natahovani = Natahovani::DoVyskyPasma;
  // Shifting is on unless smDontShift is given.
  o.posouvat = !rovno(hodnota(p, "ShiftMode"), "smDontShift");
  o.vypln = prectiVypln(p);
  o.ramecek = prectiRamecek(p);
}

std::optional<Objekt> prectiObjekt(const xml::Prvek& p, const Pismo& pismoPasma) {
  const QString& druh = p.jmeno;
  Objekt o;
  prectiSpolecne(p, o);
  // The object's font starts from its band's font.
  o.pismo = prectiPismo(p, pismoPasma);
  if (rovno(druh, "TfrxMemoView") || rovno(druh, "TfrxSysMemoView")) {
    o.druh = DruhObjektu::Text;
    o.text = textObjektu(p);
    o.vyrazy = logicke(p, "AllowExpressions", true);
    o.format = prectiFormat(p);
    const QString h = hodnota(p, "HAlign");
    if (rovno(h, "haRight")) o.vodorovne = VodorovneZarovnani::Vpravo;
    if (rovno(h, "haCenter")) o.vodorovne = VodorovneZarovnani::Stred;
    if (rovno(h, "haBlock")) o.vodorovne = VodorovneZarovnani::DoBloku;
    const QString v = hodnota(p, "VAlign");
    if (rovno(v, "vaCenter")) o.svisle = SvisleZarovnani::Stred;
    if (rovno(v, "vaBottom")) o.svisle = SvisleZarovnani::Dolu;
    o.zalamovat = logicke(p, "WordWrap", true);
    o.orezavat = logicke(p, "Clipped", true);
    o.skrytNuly = logicke(p, "HideZeros", false);
    // Gap defaults are 2 and 1 before scaling.
    o.mezeraX = std::clamp(pixely(p, "GapX", 2), 0.0, 1000.0);
    o.mezeraY = std::clamp(pixely(p, "GapY", 1), 0.0, 1000.0);
    o.radkovani = std::clamp(pixely(p, "LineSpacing", 2), -1000.0, 1000.0);
  } else if (rovno(druh, "TfrxLineView")) {
    o.druh = DruhObjektu::Cara;
    o.uhlopricna = logicke(p, "Diagonal", false);
  } else if (rovno(druh, "TfrxShapeView")) {
    o.druh = DruhObjektu::Tvar;
    const QString t = hodnota(p, "Shape");
    if (rovno(t, "skRoundRectangle")) o.tvar = DruhTvaru::ZaoblenyObdelnik;
    if (rovno(t, "skEllipse")) o.tvar = DruhTvaru::Elipsa;
    if (rovno(t, "skTriangle")) o.tvar = DruhTvaru::Trojuhelnik;
    if (rovno(t, "skDiagonal1")) o.tvar = DruhTvaru::Uhlopricka1;
    if (rovno(t, "skDiagonal2")) o.tvar = DruhTvaru::Uhlopricka2;
    o.zaobleni = std::clamp(desetinne(p, "Curve", 2), 0.0, 100.0) * 2 * kMmNaPixel;
    if (!ma(p, "Frame.Typ")) o.ramecek.strany = 15;  // a shape is outlined by default
  } else if (rovno(druh, "TfrxPictureView")) {
    o.druh = DruhObjektu::Obrazek;
    // Hex text becomes bytes, and the bytes are cut to start at the image's signature.
    o.obrazek = obrazekZDat(zHex(hodnota(p, "Picture.PropData")));
    // The first non-empty name of the three is used.
    for (const char* jmeno : {"FileLink", "Picture.FileName", "FileName"})
      if (o.souborObrazku.isEmpty()) o.souborObrazku = hodnota(p, jmeno).trimmed();
    o.zachovatPomer = logicke(p, "KeepAspectRatio", true);
    o.naStred = logicke(p, "Center", false);
    o.roztahnout = logicke(p, "Stretched", true);
  } else if (rovno(druh, "TfrxBarcode2DView")) {
    o.druh = DruhObjektu::KodQr;
    const QString typ = hodnota(p, "BarType");
    // Only the QR symbol is drawn; another symbology would mislead a reader.
    if (!typ.isEmpty() && !typ.contains(QLatin1String("QR"), Qt::CaseInsensitive))
      o.tisknout = false;
    o.vyrazKodu = hodnota(p, "Expression").trimmed();
    o.text = textObjektu(p);
    const QString uroven = hodnota(p, "BarProperties.ErrorLevels");
    // Any other level keeps the Objekt default.
    if (rovno(uroven, "ecL")) o.urovenOpravy = 0;
    if (rovno(uroven, "ecQ")) o.urovenOpravy = 2;
    if (rovno(uroven, "ecH")) o.urovenOpravy = 3;
    // Clamped to 0..40 and truncated to a whole number.
    o.tichaZona = int(std::clamp(desetinne(p, "BarProperties.QuietZone", 0), 0.0, 40.0));
  } else {
    // An element of any other kind is not an object, so the band skips it.
    return std::nullopt;
  }
  return o;
}

std::optional<DruhPasma> druhPasma(const QString& jmeno) {
  // Master and detail data both become Data bands.
  static const std::pair<const char*, DruhPasma> druhy[] = {
      {"TfrxReportTitle", DruhPasma::Titul},
      {"TfrxPageHeader", DruhPasma::HlavickaStrany},
      {"TfrxColumnHeader", DruhPasma::HlavickaSloupcu},
      {"TfrxHeader", DruhPasma::HlavickaDat},
      {"TfrxMasterData", DruhPasma::Data},
      {"TfrxDetailData", DruhPasma::Data},
      {"TfrxFooter", DruhPasma::PatickaDat},
      {"TfrxReportSummary", DruhPasma::Souhrn},
      {"TfrxPageFooter", DruhPasma::PatickaStrany},
      {"TfrxChild", DruhPasma::Dite},
  };
  for (const auto& [nazev, druh] : druhy)
    if (rovno(jmeno, nazev)) return druh;
  return std::nullopt;
}

Pasmo prectiPasmo(const xml::Prvek& p, DruhPasma druh, const Pismo& pismoStrany) {
  Pasmo b;
  b.druh = druh;
  b.jmeno = hodnota(p, "Name");
  // The band's Top, not converted to pixels; it serves only to sort bands.
  b.poradi = desetinne(p, "Top", 0);
  b.x = pixely(p, "Left");
  // Negative sizes become 0.
  b.vyska = std::max(0.0, pixely(p, "Height"));
  b.sirka = std::max(0.0, pixely(p, "Width"));
  b.pismo = prectiPismo(p, pismoStrany);
  b.vypln = prectiVypln(p);
  b.tisknout = logicke(p, "Visible", true);
  b.dataset = hodnota(p, "DataSet").trimmed();
  if (b.dataset.isEmpty()) b.dataset = hodnota(p, "DataSetName").trimmed();
  // RowCount is clamped to 0..100000 and truncated.
  b.pocetRadku = int(std::clamp(desetinne(p, "RowCount", 0), 0.0, 100000.0));
  b.novaStrana = logicke(p, "StartNewPage", false);
  b.natahovat = logicke(p, "Stretched", false);
  b.naPrvniStrane = logicke(p, "PrintOnFirstPage", true);
  b.naPosledniStrane = logicke(p, "PrintOnLastPage", true);
  b.opakovatNaNoveStrane = logicke(p, "ReprintOnNewPage", false);
  b.drzetPaticku = logicke(p, "KeepFooter", false);
  b.dole = logicke(p, "PrintAtBottom", false);
  b.dite = hodnota(p, "Child").trimmed();
  for (const xml::Prvek& d : p.deti)
    if (auto o = prectiObjekt(d, b.pismo)) b.objekty.push_back(std::move(*o));
  return b;
}

StranaSablony prectiStranu(const xml::Prvek& p) {
  StranaSablony s;
  s.jmeno = hodnota(p, "Name");
  // Paper sizes in millimetres, clamped to 10..5000, with 210 × 297 as the default.
  double sirka = std::clamp(desetinne(p, "PaperWidth", 210), 10.0, 5000.0);
  double vyska = std::clamp(desetinne(p, "PaperHeight", 297), 10.0, 5000.0);
  // Swapped only when the sizes are written in portrait form, so a file that already stores 297 ×
  // 210 is not turned back.
  if (rovno(hodnota(p, "Orientation"), "poLandscape") && sirka < vyska) std::swap(sirka, vyska);
  s.papir = QSizeF(sirka, vyska);
  // Each margin is at most half the paper in its direction.
  s.vlevo = std::clamp(desetinne(p, "LeftMargin", 10), 0.0, sirka / 2);
  s.vpravo = std::clamp(desetinne(p, "RightMargin", 10), 0.0, sirka / 2);
  s.nahore = std::clamp(desetinne(p, "TopMargin", 10), 0.0, vyska / 2);
  s.dole = std::clamp(desetinne(p, "BottomMargin", 10), 0.0, vyska / 2);
  s.titulPredHlavickou = logicke(p, "TitleBeforeHeader", true);
  s.pismo = prectiPismo(p, Pismo{});
  for (const xml::Prvek& d : p.deti)
    if (const auto druh = druhPasma(d.jmeno)) s.pasma.push_back(prectiPasmo(d, *druh, s.pismo));
  // stable_sort keeps file order for bands at the same Top.
  std::stable_sort(s.pasma.begin(), s.pasma.end(),
                   [](const Pasmo& a, const Pasmo& b) { return a.poradi < b.poradi; });
  return s;
}

void prectiParametry(const xml::Prvek& p, Dotaz& d) {
  for (const xml::Prvek& polozka : p.deti) {
    const QString jmeno = hodnota(polozka, "Name").trimmed();
    // Entries without a name are skipped.
    if (jmeno.isEmpty()) continue;
    QString vyraz = hodnota(polozka, "Value");
    // Value is used first; a blank Value falls back to Expression.
    if (vyraz.trimmed().isEmpty()) vyraz = hodnota(polozka, "Expression");
    d.parametry.emplace_back(jmeno, vyraz.trimmed());
  }
}

Dotaz prectiDotaz(const xml::Prvek& p) {
  Dotaz d;
  d.jmeno = hodnota(p, "Name").trimmed();
  d.uzivatelskeJmeno = hodnota(p, "UserName").trimmed();
  if (d.uzivatelskeJmeno.isEmpty()) d.uzivatelskeJmeno = d.jmeno;
  // SQL.Text wins whenever it is present, even when empty.
  d.sql = ma(p, "SQL.Text") ? hodnota(p, "SQL.Text") : hodnota(p, "SQL");
  for (const xml::Prvek& dite : p.deti)
    if (rovno(dite.jmeno, "Parameters")) prectiParametry(dite, d);
  // Some writers keep the parameter list as XML inside an attribute.
  if (d.parametry.empty()) {
    const QString vlozene = hodnota(p, "Parameters").trimmed();
    if (vlozene.startsWith(u'<')) {
      try {
        prectiParametry(xml::precti(vlozene.toUtf8()), d);
      } catch (const ChybaSestavy&) {
        // A damaged list is no list; a parameter it lacks is named when the query runs.
      }
    }
  }
  return d;
}

void projdi(const xml::Prvek& p, Sablona& s, int hloubka) {
  // Names are recorded for every element below the root, lowercased, and the first occurrence is
  // kept. hloubka 0 leaves out the root itself.
  if (const QString* jmeno = p.atribut(u"Name"); jmeno && hloubka > 0) {
    const QString klic = jmeno->trimmed().toLower();
    if (!klic.isEmpty() && !s.objekty.contains(klic)) s.objekty.insert(klic, p.jmeno);
  }
  // Queries are read at any depth.
  if (rovno(p.jmeno, "TfrxADOQuery")) s.dotazy.push_back(prectiDotaz(p));
  // Pages are read only as visible direct children of the root.
  if (rovno(p.jmeno, "TfrxReportPage") && hloubka == 1 && logicke(p, "Visible", true))
    s.strany.push_back(prectiStranu(p));
  if (rovno(p.jmeno, "Variables") && hloubka == 1) {
    for (const xml::Prvek& polozka : p.deti) {
      const QString jmeno = hodnota(polozka, "Name");
      // A name with a leading blank is a category heading of the designer's list.
      if (jmeno.isEmpty() || jmeno.startsWith(u' ')) continue;
      s.promenne.emplace_back(jmeno.trimmed(), hodnota(polozka, "Value"));
    }
    // The variable list's children are not walked, so their names stay out of objekty.
    return;
  }
  for (const xml::Prvek& d : p.deti) projdi(d, s, hloubka + 1);
}

}  // namespace

std::optional<double> prectiDesetinne(const QString& text) {
  QString t = text.trimmed();
  // Comma decimals are accepted, so "1,5" gives 1.5; NaN and infinities are rejected.
  t.replace(u',', u'.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<QRgb> prectiBarvu(const QString& text) {
  const QString t = text.trimmed();
  static const std::pair<const char*, uint> jmenovane[] = {
      {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000},
      {"clOlive", 0x008080},      {"clNavy", 0x800000},    {"clPurple", 0x800080},
      {"clTeal", 0x808000},       {"clGray", 0x808080},    {"clSilver", 0xC0C0C0},
      {"clRed", 0x0000FF},        {"clLime", 0x00FF00},    {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
      {"clWhite", 0xFFFFFF},      {"clLtGray", 0xC0C0C0},  {"clDkGray", 0x808080},
      {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},
      {"clMedGray", 0xA4A0A0},
  };
  qint64 bgr = -1;
  bool ok = false;
  // Hex after "$" is in BGR order, so "$0000FF" is red.
  if (t.startsWith(u'$')) {
    bgr = t.mid(1).toLongLong(&ok, 16);
  } else if (t.startsWith(u'#') && t.size() == 7) {
    const uint rgb = t.mid(1).toUInt(&ok, 16);
    if (ok) return qRgb(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
  } else if (t.startsWith(QLatin1String("cl"), Qt::CaseInsensitive)) {
    for (const auto& [jmeno, hodnota] : jmenovane)
      if (t.compare(QLatin1String(jmeno), Qt::CaseInsensitive) == 0) {
        bgr = hodnota;
        ok = true;
      }
  } else {
    // A plain decimal number is read in BGR order as well.
    bgr = t.toLongLong(&ok);
  }
  // Negative values are the system's colours, 0x1FFFFFFF clNone and above clDefault:
  // nothing a printed page can follow, so no colour.
  if (!ok || bgr < 0 || bgr >= 0x1FFFFFFF) return std::nullopt;
  // The low byte is red: 255 gives qRgb(255, 0, 0).
  return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

int prectiMnozinu(const QString& text, const char* const* jmena, int pocet) {
  bool ok = false;
  const int cislo = text.trimmed().toInt(&ok);
  // A numeric text is taken as the bit set itself, e.g. "5".
  if (ok) return cislo;
  int v = 0;
  QString t = text;
  // Brackets and commas become blanks, so "[fsBold, fsItalic]" splits into two names; unknown
  // names add nothing.
  t.replace(u'[', u' ').replace(u']', u' ').replace(u',', u' ');
  const QStringList slova = t.split(u' ', Qt::SkipEmptyParts);
  for (const QString& slovo : slova)
    for (int i = 0; i < pocet; ++i)
      if (slovo.compare(QLatin1String(jmena[i]), Qt::CaseInsensitive) == 0) v |= 1 << i;
  return v;
}

const Dotaz* Sablona::dotaz(const QString& jmeno) const {
  const QString j = jmeno.trimmed();
  // All queries are searched by Name before any by UserName, so a query's own name beats another
  // query's user name.
  for (const Dotaz& d : dotazy)
    if (d.jmeno.compare(j, Qt::CaseInsensitive) == 0) return &d;
  for (const Dotaz& d : dotazy)
    if (d.uzivatelskeJmeno.compare(j, Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

Dotaz* Sablona::dotaz(const QString& jmeno) {
  return const_cast<Dotaz*>(static_cast<const Sablona*>(this)->dotaz(jmeno));
}

Sablona prectiSablonu(const xml::Prvek& koren) {
  // The element name in the message is cut to 40 characters.
  if (!rovno(koren.jmeno, "TfrxReport"))
    throw ChybaSestavy(
        QStringLiteral("Soubor není šablona sestavy: hlavní prvek je <%1>, čekal se <TfrxReport>.")
            .arg(koren.jmeno.left(40)));
  Sablona s;
  s.nazev = hodnota(koren, "ReportOptions.Name");
  s.autor = hodnota(koren, "ReportOptions.Author");
  s.popis = hodnota(koren, "ReportOptions.Description.Text");
  // Starts at depth 0, which marks the root for projdi.
  projdi(koren, s, 0);
  return s;
}

Sablona prectiSablonu(const QByteArray& text) { return prectiSablonu(xml::precti(text)); }

}  // namespace report
