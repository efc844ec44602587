/*
 * Holds the embedded fonts: each face gets its name and object number when a page first uses it,
 * and is written out at the end. pismo() creates a PismoPdf on first use with a reserved object
 * number and one used-flag per glyph of the face; the content writer sets those flags as it writes
 * glyphs. zapis() then subsets each face to the flagged glyphs and writes the font file,
 * descriptor, CID font with widths and ToUnicode map. Last it fills the Type0 object reserved at
 * first use, which the pages already reference.
 */
#include "report/PdfPisma.h"

#include <QCryptographicHash>
#include <QString>

#include "report/PdfObjekty.h"
#include "report/Pisma.h"
#include "report/PodmnozinaPisma.h"

namespace report::pdf {

namespace {

// The widths of the glyphs, in thousandths of the em, inside the W array: runs of
// consecutive glyphs share one array.
void sirky(QByteArray& t, const Rez& rez, const std::set<quint32>& glyfy, double na1000) {
  quint32 predchozi = 0;
  bool otevreno = false;
  for (const quint32 g : glyfy) {
    // The set is sorted, so a new bracket opens only at a gap: glyphs {3, 4, 5, 9} give 3 [w w w]
    // 9 [w].
    if (!otevreno || g != predchozi + 1) {
      if (otevreno) t += "] ";
      t += QByteArray::number(g) + " [";
      otevreno = true;
    }
    // Widths in font units are scaled to thousandths of the em: 1229 units in a 2048-unit em gives
    // about 600.
    cislo(t, rez.sirkaJednotky(g) * na1000);
    predchozi = g;
  }
  if (otevreno) t += "]";
}

// The ToUnicode CMap: the characters each glyph stands for.
QByteArray mapaUnicode(const Rez& rez, const std::set<quint32>& glyfy) {
  QByteArray mapa =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<std::pair<quint32, QString>> znaky;
  for (const quint32 g : glyfy) {
    const QString z = rez.znakyGlyfu().value(g);
    // Glyphs that stand for no character are left out of the map.
    if (!z.isEmpty()) znaky.emplace_back(g, z);
  }
  // Glyphs that follow one another as their characters do ("a" to "z") make one range;
  // a range stays within one high byte of the code, as a CMap's must.
  struct Usek {
    quint32 od, do_;
    QString znaky;
  };
  std::vector<Usek> rozsahy, jednotlive;
  for (size_t i = 0; i < znaky.size();) {
    size_t k = i + 1;
    // Only glyphs that stand for a single character can join a range. A glyph that stands for
    // several characters, such as a ligature, always goes in bfchar as its UTF-16 units.
    if (znaky[i].second.size() == 1)
      while (k < znaky.size() && znaky[k].first == znaky[k - 1].first + 1 &&
             (znaky[k].first >> 8) == (znaky[i].first >> 8) && znaky[k].second.size() == 1 &&
             znaky[k].second[0].unicode() == znaky[k - 1].second[0].unicode() + 1 &&
             znaky[k].second[0].unicode() >> 8 == znaky[i].second[0].unicode() >> 8)
        ++k;
    (k - i > 1 ? rozsahy : jednotlive)
        .push_back({znaky[i].first, znaky[k - 1].first, znaky[i].second});
    i = k;
  }
  // Blocks hold at most 100 entries each, as the CMap format limits them.
  for (size_t i = 0; i < jednotlive.size(); i += 100) {
    const size_t konec = std::min(jednotlive.size(), i + 100);
    mapa += QByteArray::number(qsizetype(konec - i)) + " beginbfchar\n";
    for (size_t k = i; k < konec; ++k) {
      mapa += "<";
      hex4(mapa, jednotlive[k].od);
      mapa += "><";
      for (const QChar c : jednotlive[k].znaky) hex4(mapa, c.unicode());
      mapa += ">\n";
    }
    mapa += "endbfchar\n";
  }
  for (size_t i = 0; i < rozsahy.size(); i += 100) {
    const size_t konec = std::min(rozsahy.size(), i + 100);
    mapa += QByteArray::number(qsizetype(konec - i)) + " beginbfrange\n";
    for (size_t k = i; k < konec; ++k) {
      mapa += "<";
      hex4(mapa, rozsahy[k].od);
      mapa += "><";
      hex4(mapa, rozsahy[k].do_);
      mapa += "><";
      hex4(mapa, rozsahy[k].znaky[0].unicode());
      mapa += ">\n";
    }
    mapa += "endbfrange\n";
  }
  mapa += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return mapa;
}

// The subset, its descriptor, the CID font with its widths, the Unicode map and the Type0
// font the pages name, in this order.
void zapisPismo(ObjektyPdf& objekty, const Rez& rez, const PismoPdf& pismo) {
  const double na1000 = 1000.0 / rez.jednotkyEm;
  const std::set<quint32> glyfy = pismo.glyfy();
  // The subset's tag: six capitals that differ with the glyphs it holds.
  QByteArray seznam;
  for (const quint32 g : glyfy) hex4(seznam, g);
  const QByteArray otisk = QCryptographicHash::hash(seznam, QCryptographicHash::Md5);
  QByteArray jmeno;
  // Each letter is one hash byte modulo 26, so a different glyph set of the same face gets a
  // different tag.
  for (int i = 0; i < 6; ++i) jmeno += char('A' + uchar(otisk[i]) % 26);
  jmeno += "+" + rez.jmenoPdf.toLatin1();

  const QByteArray ttf = podmnozinaPisma(rez, glyfy);
  // Length1 is the size of the TrueType data before compression.
  const int soubor = objekty.proudObjekt(" /Length1 " + QByteArray::number(ttf.size()), ttf);
  const int popis = objekty.novy();
  // These are the descriptor flags: 32 is nonsymbolic, 1 is fixed pitch and 64 is italic.
  int priznaky = 32;
  if (rez.pevnaSirka) priznaky |= 1;
  if (rez.sklon != 0) priznaky |= 64;
  QByteArray t = "<< /Type /FontDescriptor /FontName /" + jmeno + " /Flags " +
                 QByteArray::number(priznaky) + " /FontBBox [";
  for (const int h : rez.ohraniceni) cislo(t, h * na1000);
  t += "] /ItalicAngle ";
  cislo(t, rez.sklon);
  t += "/Ascent ";
  // Ascent, descent and cap height are scaled by 1000 alone, so they are taken as fractions of the
  // em. The box above is in font units. The descent is negated to point downward.
  cislo(t, rez.vzestupHhea * 1000);
  t += "/Descent ";
  cislo(t, -rez.sestupHhea * 1000);
  t += "/CapHeight ";
  cislo(t, rez.vyskaVersalek * 1000);
  t += "/StemV 80 /FontFile2 " + odkaz(soubor) + " >>";
  objekty.slovnik(popis, t);

  const int cid = objekty.novy();
  t = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + jmeno +
      " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
      " /FontDescriptor " +
      odkaz(popis) + " /CIDToGIDMap /Identity /W [";
  sirky(t, rez, glyfy, na1000);
  t += "] >>";
  objekty.slovnik(cid, t);

  const int unicode = objekty.proudObjekt("", mapaUnicode(rez, glyfy));

  // This object number was reserved in pismo(), so pages could reference it before now.
  objekty.slovnik(pismo.objekt, "<< /Type /Font /Subtype /Type0 /BaseFont /" + jmeno +
                                    " /Encoding /Identity-H /DescendantFonts [" + odkaz(cid) +
                                    "] /ToUnicode " + odkaz(unicode) + " >>");
}

}  // namespace

std::set<quint32> PismoPdf::glyfy() const {
  std::set<quint32> v;
  // The set comes out ascending, which the width runs and CMap ranges need.
  for (size_t g = 0; g < pouzite.size(); ++g)
    if (pouzite[g]) v.insert(quint32(g));
  return v;
}

PismoPdf& PismaPdf::pismo(int rez) {
  auto i = pisma_.find(rez);
  if (i == pisma_.end()) {
    PismoPdf f;
    f.objekt = objekty_.novy();
    f.pouzite.assign(size_t(Pisma::podleId(rez).pocetGlyfu()), false);
    // Names follow the order of first use: /F0, /F1 and so on.
    f.jmeno = "/F" + QByteArray::number(qsizetype(pisma_.size()));
    i = pisma_.emplace(rez, std::move(f)).first;
  }
  return i->second;
}

void PismaPdf::zapis() {
  // This must run after the last page, because each subset holds the glyphs of the whole document.
  for (auto& [id, f] : pisma_) zapisPismo(objekty_, Pisma::podleId(id), f);
}

}  // namespace report::pdf
