/*
 * Breaks a memo's text into lines of glyphs and then places those lines in the view's box.
 * nactiZnaky turns one paragraph into glyphs whose widths are already scaled to the em in
 * millimetres. rozlamText walks the paragraphs split at '\n', wraps them at blanks or hyphens, and
 * groups each line's glyphs into runs of one face, with x from the line's left end and y from the
 * first baseline. umistiText takes those lines by move, shifts each line by the alignment and the
 * first baseline, and decides on a clip. The glyph buffer is static and shared by every call, so
 * it is refilled for each paragraph.
 */
#include "report/SazbaTextu.h"

#include <algorithm>

#include "report/Pisma.h"

namespace report {

namespace {

// Points to millimetres: one point is 1/72 inch and an inch is 25.4 mm, so 10 pt gives an em of
// about 3.53 mm.
constexpr double kMmNaBod = 25.4 / 72;
// More lines than any page holds: a damaged template's endless text stops here.
constexpr int kNejviceRadku = 2000;
// Lets a line that fits exactly, give or take rounding, stay unbroken, and lets a line touching
// the box's edge go unclipped.
constexpr double kTolerance = 1e-6;

struct Znak {
  int rez;
  quint32 glyf;
  double sirka;
  bool mezera;
  bool zlomZa;  // a hyphen may end a line
};

// These are the characters a wrapped line may end after; they are also the blanks trimmed from a
// line's end and stretched when justified.
bool jeMezera(char32_t c) { return c == ' ' || c == 0xA0 || c == '\t'; }

// The glyphs of one paragraph; characters the face lacks come from the stand-in face.
void nactiZnaky(QStringView odstavec, Rez& hlavni, const Objekt& objekt, double velikost,
                std::vector<Znak>& znaky) {
  znaky.clear();
  Rez* nahradni = nullptr;
  const qsizetype n = odstavec.size();
  for (qsizetype i = 0; i < n; ++i) {
    char32_t c = odstavec[i].unicode();
    // A surrogate pair becomes one code point; a lone surrogate is kept as it is and simply looked
    // up as a glyph.
    if (QChar::isHighSurrogate(c) && i + 1 < n && odstavec[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(odstavec[i], odstavec[i + 1]);
      ++i;
    }
    if (c == '\t') c = ' ';
    // Control characters (C0, DEL and C1) are dropped and take no width.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
    Rez* rez = &hlavni;
    quint32 g = hlavni.glyf(c);
    if (g == 0) {
      if (!nahradni) nahradni = &Pisma::nahradni(objekt.pismo.tucne, objekt.pismo.kurziva);
      if (const quint32 n2 = nahradni->glyf(c); n2 != 0) {
        rez = nahradni;
        g = n2;
      }
    }
    // Only '-' and the en dash (0x2013) allow a break after them.
    znaky.push_back({rez->id, g, rez->sirka(g) * velikost, jeMezera(c), c == '-' || c == 0x2013});
  }
}

}  // namespace

double RadkyTextu::vyska(const Objekt& objekt) const {
  // Example: 3 lines with ascent 3, descent 1, line gap 0.5 and mezeraY 1 give 3·4 + 2·0.5 + 2·1 =
  // 15 mm.
  if (radku == 0) return 2 * objekt.mezeraY;
  return radku * (vzestup + sestup) + (radku - 1) * objekt.radkovani + 2 * objekt.mezeraY;
}

RadkyTextu rozlamText(const QString& text, const Objekt& objekt, double sirkaBoxu, Rez& hlavni) {
  RadkyTextu v;
  v.velikost = objekt.pismo.velikostPt * kMmNaBod;
  v.vzestup = hlavni.vzestup * v.velikost;
  v.sestup = hlavni.sestup * v.velikost;
  v.vyskaRadku = v.vzestup + v.sestup + objekt.radkovani;
  v.text = text;
  // An empty text has no lines, but its metrics are set, so vyska gives just the two gaps.
  if (text.isEmpty()) return v;
  // The inner width is at least 0; at that width every line still takes one character (see below).
  const double sirka = std::max(0.0, sirkaBoxu - 2 * objekt.mezeraX);
  // One buffer for every memo: layout runs on the GUI thread only.
  static std::vector<Znak> znaky;
  qsizetype zacatekOdstavce = 0;
  // The '<=' means a text ending in '\n' has one more, empty paragraph. Because of the do-while,
  // that paragraph still counts as a line: "a\n" gives 2 lines.
  while (zacatekOdstavce <= text.size() && v.radku < kNejviceRadku) {
    qsizetype konecOdstavce = text.indexOf(u'\n', zacatekOdstavce);
    if (konecOdstavce < 0) konecOdstavce = text.size();
    nactiZnaky(QStringView(text).mid(zacatekOdstavce, konecOdstavce - zacatekOdstavce), hlavni,
               objekt, v.velikost, znaky);
    const size_t n = znaky.size();
    size_t zacatek = 0;
    do {
      size_t konec = n;
      if (objekt.zalamovat) {
        double w = 0;
        size_t zlom = 0;  // where the line may end, 0 when nowhere yet
        for (size_t i = zacatek; i < n; ++i) {
          const Znak& z = znaky[i];
          if (z.mezera) {
            // A line may end after a blank. Blanks add width but never trigger a break themselves,
            // so trailing blanks cannot push a line over.
            zlom = i + 1;
            w += z.sirka;
            continue;
          }
          w += z.sirka;
          if (w > sirka + kTolerance) {
            // The line ends at the last break point if there is one. Otherwise it ends before the
            // overflowing character, or after it when that character is the first one, so every
            // line advances. Example: width 10 and "abc" at 4 mm each, with no blank: c reaches 12
            // > 10, so the line is "ab".
            konec = zlom > zacatek ? zlom : (i > zacatek ? i : i + 1);
            break;
          }
          // A hyphen allows a break only with more non-blank text after it; a following blank
          // already gives its own break point.
          if (z.zlomZa && i + 1 < n && !znaky[i + 1].mezera) zlom = i + 1;
        }
      }
      // The line without the blanks at its end.
      size_t viditelny = konec;
      while (viditelny > zacatek && znaky[viditelny - 1].mezera) --viditelny;
      double sirkaRadku = 0;
      for (size_t i = zacatek; i < viditelny; ++i) sirkaRadku += znaky[i].sirka;
      // Justified lines spread the room left over the blanks, except a paragraph's last.
      double pridavek = 0;
      // A paragraph's last line has konec == n and stays unjustified. Example: inner width 50, a
      // 44 mm line and 3 inner blanks give 2 mm extra per blank; trailing blanks are not counted.
      if (objekt.vodorovne == VodorovneZarovnani::DoBloku && konec < n) {
        int mezer = 0;
        for (size_t i = zacatek; i < viditelny; ++i) mezer += znaky[i].mezera;
        if (mezer > 0 && sirka > sirkaRadku) pridavek = (sirka - sirkaRadku) / mezer;
      }
      // The first line's baseline is at 0; umistiText adds the real first baseline later.
      const double y = v.radku * v.vyskaRadku;
      double x = 0;
      BehTextu* beh = nullptr;
      for (size_t i = zacatek; i < viditelny; ++i) {
        const Znak& z = znaky[i];
        if (!beh || beh->rez != z.rez) {
          v.behy.push_back({z.rez, y, {}, {}});
          v.radekBehu.push_back(v.radku);
          beh = &v.behy.back();
          beh->glyfy.reserve(viditelny - i);
          beh->x.reserve(viditelny - i);
        }
        beh->glyfy.push_back(z.glyf);
        beh->x.push_back(x);
        x += z.sirka + (z.mezera ? pridavek : 0);
      }
      // A justified line is reported at the full inner width, so alignment does not shift it.
      v.sirkyRadku.push_back(pridavek > 0 ? sirka : sirkaRadku);
      ++v.radku;
      zacatek = konec;
      // A wrapped line's next one starts at its first non-blank character.
      while (zacatek < n && znaky[zacatek].mezera) ++zacatek;
    } while (zacatek < n && v.radku < kNejviceRadku);
    // The +1 skips the '\n'; after a last paragraph without one, this goes past the end and stops
    // the outer loop.
    zacatekOdstavce = konecOdstavce + 1;
  }
  return v;
}

std::shared_ptr<TextPrvku> umistiText(RadkyTextu&& radky, const Objekt& objekt, const QRectF& box) {
  auto t = std::make_shared<TextPrvku>();
  t->velikost = radky.velikost;
  t->barva = objekt.pismo.barva;
  t->podtrzene = objekt.pismo.podtrzene;
  t->preskrtnute = objekt.pismo.preskrtnute;
  t->obsah = std::move(radky.text);
  // Without lines the element has no runs but keeps the text and the font's look.
  if (radky.radku == 0) return t;
  const double obsah =
      radky.radku * (radky.vzestup + radky.sestup) + (radky.radku - 1) * objekt.radkovani;
  double horni = box.top() + objekt.mezeraY;
  // Centring ignores mezeraY and top/bottom keep it. Example: box height 20 and content 12 put the
  // top 4 mm below the box's top.
  if (objekt.svisle == SvisleZarovnani::Stred) horni = box.top() + (box.height() - obsah) / 2;
  if (objekt.svisle == SvisleZarovnani::Dolu) horni = box.bottom() - objekt.mezeraY - obsah;
  const double levy = box.left() + objekt.mezeraX;
  const double sirka = box.width() - 2 * objekt.mezeraX;
  // The run y values were measured from this baseline.
  const double prvniUcarii = horni + radky.vzestup;
  std::vector<double> posun(size_t(radky.radku));
  bool orezat = false;
  for (int r = 0; r < radky.radku; ++r) {
    const double w = radky.sirkyRadku[size_t(r)];
    double x = levy;
    // Left and justified lines start at the inner left edge; right and centre use the line's width
    // without its trailing blanks.
    if (objekt.vodorovne == VodorovneZarovnani::Vpravo) x = levy + sirka - w;
    if (objekt.vodorovne == VodorovneZarovnani::Stred) x = levy + (sirka - w) / 2;
    posun[size_t(r)] = x;
    const double ucari = prvniUcarii + r * radky.vyskaRadku;
    // Lines are tested against the whole box, not its inner area, so text inside the gaps does not
    // cause clipping.
    if (x < box.left() - kTolerance || x + w > box.right() + kTolerance ||
        ucari - radky.vzestup < box.top() - kTolerance ||
        ucari + radky.sestup > box.bottom() + kTolerance)
      orezat = true;
  }
  // Without orezavat an overflowing text is printed outside its box, unclipped.
  orezat = orezat && objekt.orezavat;
  if (orezat) t->orez = box;
  t->behy.reserve(radky.behy.size());
  for (size_t i = 0; i < radky.behy.size(); ++i) {
    BehTextu& b = radky.behy[i];
    const int r = radky.radekBehu[i];
    b.y += prvniUcarii;
    // A line wholly outside a clipped box shows nothing.
    if (orezat && (b.y - radky.vzestup > box.bottom() || b.y + radky.sestup < box.top())) continue;
    // Every run of line r moves by that line's offset; the runs are moved out of radky.
    for (double& x : b.x) x += posun[size_t(r)];
    t->behy.push_back(std::move(b));
  }
  return t;
}

}  // namespace report
