#include "report/Pisma.h"

#include <QFont>
#include <QFontDatabase>
#include <memory>

#include "report/Sestava.h"

namespace report {

namespace {

// Big-endian read, as font tables store numbers. An offset whose two bytes are not both inside the
// table reads as 0, so a short table gives zeros instead of reading past its end.
uint16_t u16(const QByteArray& t, int i) {
  if (i + 2 > t.size()) return 0;
  return uint16_t((uchar(t[i]) << 8) | uchar(t[i + 1]));
}
int16_t s16(const QByteArray& t, int i) { return int16_t(u16(t, i)); }
// Two 16-bit halves, high half first; e.g. bytes 00 01 00 00 give 0x00010000.
uint32_t u32(const QByteArray& t, int i) { return (uint32_t(u16(t, i)) << 16) | u16(t, i + 2); }

// Kept to the process's end and never destroyed: raw fonts must not outlive the
// application object that owns the font engines.
std::vector<std::unique_ptr<Rez>>& rezy() {
  // A face's index in this vector is its id. Entries are only ever appended, so an id keeps naming
  // the same Rez.
  static auto* r = new std::vector<std::unique_ptr<Rez>>;
  return *r;
}

QHash<QString, int>& podleJmena() {
  // Maps cache keys to indexes in rezy(). zaregistruj stores -1 for a face that nacti rejected, so
  // that face is not read again.
  static auto* h = new QHash<QString, int>;
  return *h;
}

// The registered face for a raw font, one per family and style.
Rez* zaregistruj(const QRawFont& surovy) {
  // An invalid raw font means no face was found; the null result tells pro and nahradni to try
  // something else.
  if (!surovy.isValid()) return nullptr;
  // e.g. "=Liberation Sans|Bold". Two QFont requests that land on the same face share one Rez.
  const QString klic = QStringLiteral("=%1|%2").arg(surovy.familyName(), surovy.styleName());
  // A stored -1 means nacti has already rejected this face.
  if (const auto i = podleJmena().constFind(klic); i != podleJmena().constEnd())
    return i.value() < 0 ? nullptr : rezy()[size_t(i.value())].get();
  auto r = std::make_unique<Rez>();
  if (!r->nacti(surovy)) {
    podleJmena().insert(klic, -1);
    return nullptr;
  }
  // The id is set before the push, so it equals the index the face gets.
  r->id = int(rezy().size());
  rezy().push_back(std::move(r));
  podleJmena().insert(klic, rezy().back()->id);
  return rezy().back().get();
}

Rez* najdi(const QString& rodina, bool tucne, bool kurziva) {
  QFont f(rodina);
  f.setBold(tucne);
  f.setItalic(kurziva);
  // Outline faces are asked for because nacti accepts only faces that have loca and glyf tables.
  f.setStyleStrategy(QFont::PreferOutline);
  // All metrics come from the tables in font units, so this size does not affect them; velikost
  // makes sized copies for painting.
  f.setPixelSize(100);
  return zaregistruj(QRawFont::fromFont(f));
}

}  // namespace

// Reads fixed offsets of the head, hhea, maxp, OS/2 and post tables. The size checks in front of
// each group keep every read inside its table.
bool Rez::nacti(const QRawFont& surovy) {
  Rez& r = *this;
  const QByteArray head = surovy.fontTable("head");
  const QByteArray hhea = surovy.fontTable("hhea");
  const QByteArray maxp = surovy.fontTable("maxp");
  const QByteArray hmtx = surovy.fontTable("hmtx");
  // The minimum sizes cover the highest offset read: head up to indexToLocFormat at 50, and hhea
  // through numberOfHMetrics at 34.
  if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 ||
      surovy.fontTable("loca").isEmpty() || surovy.fontTable("glyf").isEmpty())
    return false;
  r.jednotkyEm = u16(head, 18);
  // A face with fewer than 16 units per em is rejected as damaged.
  if (r.jednotkyEm < 16) return false;
  const double em = r.jednotkyEm;
  for (int i = 0; i < 4; ++i) r.ohraniceni[i] = s16(head, 36 + 2 * i);
  r.vzestupHhea = s16(hhea, 4) / em;
  // hhea's descender is negative below the baseline. The sign flip makes sestupHhea a positive
  // depth: -212 in a 1000-unit em gives 0.212.
  r.sestupHhea = -s16(hhea, 6) / em;
  r.vzestup = r.vzestupHhea;
  r.sestup = r.sestupHhea;
  const QByteArray os2 = surovy.fontTable("OS/2");
  // When present, the OS/2 win ascent and descent at 74 and 76 replace the hhea values for vzestup
  // and sestup. Both are unsigned and already positive.
  if (os2.size() >= 78) {
    r.vzestup = u16(os2, 74) / em;
    r.sestup = u16(os2, 76) / em;
  }
  // Without an OS/2 table of version 2 or later, the cap height is guessed as 70% of the hhea
  // ascent.
  r.vyskaVersalek = r.vzestupHhea * 0.7;
  if (os2.size() >= 90 && u16(os2, 0) >= 2) r.vyskaVersalek = s16(os2, 88) / em;
  const QByteArray post = surovy.fontTable("post");
  if (post.size() >= 16) {
    // italicAngle is 16.16 fixed point; e.g. 0xFFF40000 reads as -12.
    r.sklon = int32_t(u32(post, 4)) / 65536.0;
    r.podtrzeniPozice = s16(post, 8) / em;
    r.podtrzeniTloustka = s16(post, 10) / em;
    r.pevnaSirka = u32(post, 12) != 0;
  }
  const int glyfu = u16(maxp, 4);
  // hmtx has numberOfHMetrics entries of 4 bytes each. Capping the count by the table's real
  // length keeps every read in range.
  const int metrik = std::min<int>(u16(hhea, 34), int(hmtx.size() / 4));
  if (glyfu == 0 || metrik == 0) return false;
  r.sirky_.resize(size_t(glyfu));
  // Glyphs after the last full metric share its advance. With 3 metrics and 5 glyphs, glyphs 3 and
  // 4 both read the advance at offset 8.
  for (int g = 0; g < glyfu; ++g) r.sirky_[size_t(g)] = u16(hmtx, 4 * std::min(g, metrik - 1));
  r.surovy_ = surovy;
  // Sized here so that glyf can index any code below 0x3000 directly.
  r.rychla_.assign(0x3000, -1);
  r.rodina = surovy.familyName();
  // "Liberation Sans" with "Bold" gives "LiberationSans-Bold". Blanks are removed, and characters
  // outside printable ASCII or among the listed delimiters become "_".
  QString jmeno = surovy.familyName() + u'-' + surovy.styleName();
  jmeno.remove(u' ');
  for (QChar& c : jmeno)
    if (c.unicode() < 33 || c.unicode() > 126 || QStringLiteral("()<>[]{}/%#").contains(c))
      c = u'_';
  r.jmenoPdf = jmeno;
  return true;
}

// Asks the raw font once per character and caches the answer, including 0 for a missing glyph, so
// no later call repeats the lookup.
quint32 Rez::glyf(char32_t znak) {
  int32_t* rychly = znak < 0x3000 ? &rychla_[znak] : nullptr;
  if (rychly && *rychly >= 0) return quint32(*rychly);
  if (!rychly) {
    if (const auto i = ostatni_.constFind(znak); i != ostatni_.constEnd()) return i.value();
  }
  QChar znaky[2];
  int delka = 1;
  // Characters above U+FFFF reach QRawFont as a surrogate pair of two UTF-16 units.
  if (znak > 0xFFFF) {
    znaky[0] = QChar::highSurrogate(znak);
    znaky[1] = QChar::lowSurrogate(znak);
    delka = 2;
  } else {
    znaky[0] = QChar(char16_t(znak));
  }
  quint32 glyfy[2] = {0, 0};
  int pocet = 2;
  // A failed lookup counts as glyph 0.
  if (!surovy_.glyphIndexesForChars(znaky, delka, glyfy, &pocet) || pocet < 1) glyfy[0] = 0;
  quint32 g = glyfy[0];
  // A glyph number at or beyond the width table's size counts as missing, so every glyph returned
  // has a width.
  if (g >= sirky_.size()) g = 0;
  // The first character that produced a glyph becomes its text. Later characters that map to the
  // same glyph do not replace it.
  if (g != 0 && !znakyGlyfu_.contains(g)) znakyGlyfu_.insert(g, QString(znaky, delka));
  if (rychly) {
    *rychly = int32_t(g);
  } else {
    ostatni_.insert(znak, g);
  }
  return g;
}

const QByteArray& Rez::tabulka(const char* znacka) const {
  auto i = tabulky_.find(QByteArray(znacka));
  // A missing table is cached as empty too, so each tag is fetched from the font at most once.
  if (i == tabulky_.end()) i = tabulky_.insert(QByteArray(znacka), surovy_.fontTable(znacka));
  return i.value();
}

const QRawFont& Rez::velikost(double pixely) {
  // Sizes are keyed in 1/64 pixel steps. For 12.3 px the key is 787 and the copy is made at
  // 12.296875 px, so nearby requests share one copy.
  const int klic = qRound(pixely * 64);
  auto i = velikosti_.find(klic);
  if (i == velikosti_.end()) {
    QRawFont f = surovy_;
    f.setPixelSize(klic / 64.0);
    i = velikosti_.insert(klic, f);
  }
  return i.value();
}

Rez& Pisma::pro(const Pismo& pismo) {
  // The family is lowercased for the key, so "Arial" and "arial" share one entry.
  const QString klic =
      QStringLiteral("%1|%2|%3").arg(pismo.rodina.toLower()).arg(pismo.tucne).arg(pismo.kurziva);
  if (const auto i = podleJmena().constFind(klic); i != podleJmena().constEnd())
    return *rezy()[size_t(i.value())];
  Rez* r = najdi(pismo.rodina, pismo.tucne, pismo.kurziva);
  if (!r) r = &nahradni(pismo.tucne, pismo.kurziva);
  podleJmena().insert(klic, r->id);
  return *r;
}

Rez& Pisma::nahradni(bool tucne, bool kurziva) {
  const QString klic = QStringLiteral("|nahradni|%1|%2").arg(tucne).arg(kurziva);
  if (const auto i = podleJmena().constFind(klic); i != podleJmena().constEnd())
    return *rezy()[size_t(i.value())];
  Rez* r = nullptr;
  // Tried in this order; the first family that loads wins.
  for (const char* rodina : {"DejaVu Sans", "Liberation Sans", "FreeSans"})
    if (!r) r = najdi(QLatin1String(rodina), tucne, kurziva);
  // The system's general font is the last resort before giving up.
  if (!r) r = najdi(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(), tucne, kurziva);
  if (!r)
    throw ChybaSestavy(QStringLiteral(
        "Sestavu nelze vysázet: v systému není žádné písmo TrueType (např. DejaVu Sans)."));
  podleJmena().insert(klic, r->id);
  return *r;
}

Rez& Pisma::podleId(int id) { return *rezy()[size_t(id)]; }

}  // namespace report
