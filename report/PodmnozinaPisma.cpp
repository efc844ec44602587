/*
 * Builds a TrueType file that keeps the face's glyph numbering but holds outlines only for the
 * glyphs a document uses. First, the requested set is extended with the components of composite
 * glyphs. Then glyf and loca are rewritten so that unused glyphs are empty, their hmtx entries are
 * zeroed, and head and post are patched. The remaining tables are copied, and the directory and
 * checksums are laid out last. Every source table comes from Rez::tabulka, which caches it.
 */
#include "report/PodmnozinaPisma.h"

#include <algorithm>
#include <map>
#include <vector>

#include "report/Pisma.h"

namespace report {

namespace {

// Unlike the reader in Pisma.cpp, this one also returns 0 for a negative offset.
uint16_t u16(const QByteArray& t, qsizetype i) {
  if (i < 0 || i + 2 > t.size()) return 0;
  return uint16_t((uchar(t[i]) << 8) | uchar(t[i + 1]));
}
uint32_t u32(const QByteArray& t, qsizetype i) {
  return (uint32_t(u16(t, i)) << 16) | u16(t, i + 2);
}
// Callers write only inside the array's current length; these writers do not grow it.
void zapis16(QByteArray& t, qsizetype i, uint16_t v) {
  t[i] = char(v >> 8);
  t[i + 1] = char(v);
}
void zapis32(QByteArray& t, qsizetype i, uint32_t v) {
  zapis16(t, i, uint16_t(v >> 16));
  zapis16(t, i + 2, uint16_t(v));
}
void pripoj16(QByteArray& t, uint16_t v) {
  t.append(char(v >> 8));
  t.append(char(v));
}
void pripoj32(QByteArray& t, uint32_t v) {
  pripoj16(t, uint16_t(v >> 16));
  pripoj16(t, uint16_t(v));
}

// TrueType checksum: the data read as big-endian 32-bit words, the last one padded with zero
// bytes, summed with wraparound. Bytes 01 02 03 count as 0x01020300.
uint32_t soucet(const QByteArray& t) {
  uint32_t s = 0;
  for (qsizetype i = 0; i < t.size(); i += 4) {
    uint32_t slovo = 0;
    for (int k = 0; k < 4; ++k) slovo = (slovo << 8) | (i + k < t.size() ? uchar(t[i + k]) : 0);
    s += slovo;
  }
  return s;
}

// Composite glyph flags.
constexpr uint16_t kSlovaArgumentu = 0x0001, kMeritko = 0x0008, kDalsi = 0x0020,
                   kMeritkoXY = 0x0040, kMatice = 0x0080;

}  // namespace

QByteArray podmnozinaPisma(const Rez& rez, const std::set<quint32>& glyfy) {
  const QByteArray& head = rez.tabulka("head");
  const QByteArray& loca = rez.tabulka("loca");
  const QByteArray& glyf = rez.tabulka("glyf");
  const QByteArray& maxp = rez.tabulka("maxp");
  if (head.size() < 54 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty()) return {};
  // numGlyphs from maxp bounds every glyph number used below.
  const int pocet = u16(maxp, 4);
  const bool dlouhe = u16(head, 50) == 1;
  auto usek = [&](quint32 g) -> std::pair<uint32_t, uint32_t> {
    if (g >= quint32(pocet)) return {0, 0};
    // The short loca format stores offsets halved, hence the doubling: entry 0x0010 means byte 32.
    uint32_t od = dlouhe ? u32(loca, 4 * qsizetype(g)) : 2u * u16(loca, 2 * qsizetype(g));
    uint32_t do_ = dlouhe ? u32(loca, 4 * qsizetype(g + 1)) : 2u * u16(loca, 2 * qsizetype(g + 1));
    // A range that runs backwards or past the end of glyf counts as an empty glyph and is not
    // copied.
    if (do_ < od || do_ > uint32_t(glyf.size())) return {0, 0};
    return {od, do_};
  };

  // The glyphs with every component of a composite one.
  std::vector<bool> drzet(size_t(pocet), false);
  // Seeded with glyph 0. Requested numbers at or beyond numGlyphs are dropped.
  std::vector<quint32> fronta{0};
  for (const quint32 g : glyfy)
    if (g < quint32(pocet)) fronta.push_back(g);
  while (!fronta.empty()) {
    const quint32 g = fronta.back();
    fronta.pop_back();
    // A glyph already kept is skipped, so shared components and loops are walked only once.
    if (drzet[g]) continue;
    drzet[g] = true;
    const auto [od, do_] = usek(g);
    // Under 10 bytes there is no glyph header. A non-negative numberOfContours marks a simple
    // glyph; only a negative one is composite and has components to follow.
    if (do_ - od < 10 || int16_t(u16(glyf, od)) >= 0) continue;
    // Component records start after the 10-byte glyph header.
    qsizetype i = od + 10;
    while (i + 4 <= qsizetype(do_)) {
      const uint16_t priznaky = u16(glyf, i);
      const quint32 slozka = u16(glyf, i + 2);
      if (slozka < quint32(pocet) && !drzet[slozka]) fronta.push_back(slozka);
      // A record is flags plus a component index (4 bytes), then two arguments as words or bytes,
      // then an optional scale of 2, 4 or 8 bytes. Flags 0x0001|0x0008 advance 4 + 4 + 2 = 10
      // bytes.
      i += 4 + ((priznaky & kSlovaArgumentu) ? 4 : 2);
      if (priznaky & kMeritko) i += 2;
      if (priznaky & kMeritkoXY) i += 4;
      if (priznaky & kMatice) i += 8;
      if (!(priznaky & kDalsi)) break;
    }
  }

  QByteArray novyGlyf;
  // Always written in the long format: 4 bytes per glyph plus the closing end offset.
  QByteArray novaLoca(4 * (qsizetype(pocet) + 1), '\0');
  for (int g = 0; g < pocet; ++g) {
    // A dropped glyph starts where the next one starts, which makes its range empty.
    zapis32(novaLoca, 4 * qsizetype(g), uint32_t(novyGlyf.size()));
    if (!drzet[size_t(g)]) continue;
    const auto [od, do_] = usek(quint32(g));
    // Each kept glyph is padded to 4 bytes.
    novyGlyf.append(glyf.constData() + od, do_ - od);
    while (novyGlyf.size() % 4) novyGlyf.append('\0');
  }
  zapis32(novaLoca, 4 * qsizetype(pocet), uint32_t(novyGlyf.size()));

  // The metrics of the glyphs left out are zero: the PDF gives the widths itself, and a run
  // of zeros compresses to almost nothing. The last full metric stays, since the glyphs after
  // it take their advance from it.
  QByteArray hmtx = rez.tabulka("hmtx");
  // numberOfHMetrics, capped at the glyph count.
  const int metrik = std::min<int>(u16(rez.tabulka("hhea"), 34), pocet);
  for (int g = 0; g < pocet; ++g) {
    if (drzet[size_t(g)] || g == metrik - 1) continue;
    // After the full metrics, hmtx holds only 2-byte side bearings. With 100 metrics, glyph 103
    // lies at 400 + 6 = 406.
    const qsizetype i = g < metrik ? 4 * qsizetype(g) : 4 * qsizetype(metrik) + 2 * (g - metrik);
    // If the table is shorter than its header implies, zeroing stops there instead of writing past
    // the end.
    if (i + (g < metrik ? 4 : 2) > hmtx.size()) break;
    zapis16(hmtx, i, 0);
    if (g < metrik) zapis16(hmtx, i + 2, 0);
  }

  QByteArray novaHead = head;
  zapis32(novaHead, 8, 0);   // checkSumAdjustment, set below
  zapis16(novaHead, 50, 1);  // long offsets in loca
  QByteArray post(32, '\0');
  const QByteArray& puvodniPost = rez.tabulka("post");
  // The first 32 bytes of the original post are kept, which carries its italic angle, underline
  // and pitch fields over.
  if (puvodniPost.size() >= 32) post = puvodniPost.left(32);
  zapis32(post, 0, 0x00030000);  // no glyph names

  // std::map orders the tables by tag in byte order, the order the table directory is written in.
  std::map<QByteArray, QByteArray> tabulky = {
      {"glyf", novyGlyf},
      {"head", novaHead},
      {"hhea", rez.tabulka("hhea")},
      {"hmtx", hmtx},
      {"loca", novaLoca},
      {"maxp", maxp},
      {"post", post},
  };
  // Copied only when the face has them; the tag "cvt " includes its trailing blank.
  for (const char* volitelna : {"OS/2", "cvt ", "fpgm", "prep"})
    if (!rez.tabulka(volitelna).isEmpty()) tabulky[volitelna] = rez.tabulka(volitelna);

  const uint16_t n = uint16_t(tabulky.size());
  // Largest power of two not above the table count: for 10 tables, mocnina is 8 and log2 is 3, so
  // searchRange is 128 and rangeShift is 160 - 128 = 32.
  uint16_t mocnina = 1, log2 = 0;
  while (mocnina * 2 <= n) {
    mocnina *= 2;
    ++log2;
  }
  QByteArray v;
  pripoj32(v, 0x00010000);
  pripoj16(v, n);
  pripoj16(v, uint16_t(mocnina * 16));
  pripoj16(v, log2);
  pripoj16(v, uint16_t(n * 16 - mocnina * 16));
  // Table data starts after the 12-byte header and 16 bytes per directory entry.
  qsizetype posun = 12 + 16 * qsizetype(n);
  qsizetype poziceHead = 0;
  for (const auto& [znacka, data] : tabulky) {
    // Pads or cuts the tag to exactly 4 bytes.
    v.append(znacka.leftJustified(4, ' ', true));
    pripoj32(v, soucet(data));
    pripoj32(v, uint32_t(posun));
    pripoj32(v, uint32_t(data.size()));
    if (znacka == "head") poziceHead = posun;
    // Offsets advance by the size rounded up to 4, matching the padding the second loop writes.
    posun += (data.size() + 3) / 4 * 4;
  }
  for (const auto& [znacka, data] : tabulky) {
    v.append(data);
    while (v.size() % 4) v.append('\0');
  }
  // The head entry's checksum was taken with this field at zero. The value stored here makes the
  // whole file's sum equal the constant the TrueType format fixes.
  zapis32(v, poziceHead + 8, 0xB1B0AFBAu - soucet(v));
  return v;
}

}  // namespace report
