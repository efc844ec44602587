/*
 * Keeps an INI file as a list of Radek lines, each holding its decoded text, its line ending and,
 * while unchanged, its original bytes. zBajtu splits the bytes and chooses UTF-8 or code page 1250
 * by the byte-order mark. The readers use case-insensitive scans: the first matching section
 * header, then within it, up to the next header, the first matching key line. Writes replace or
 * insert lines and null their original bytes, so bajty re-encodes only those lines and copies the
 * rest byte for byte. uloz clears leftover temporaries beside the file, then saves the whole
 * result.
 */
#include "settings/IniSoubor.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <climits>
#include <utility>

#include "common/Chyba.h"
#include "common/Cp1250.h"
#include "common/Pomocne.h"
#include "common/UlozeniSouboru.h"

namespace {

// What Windows skips around names and values; Ctrl+Z is the end mark old DOS editors left.
bool jeMezera(QChar c) {
  const char16_t u = c.unicode();
  return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\v' || u == '\f' || u == 0x1A;
}

QString orizni(QStringView s) {
  qsizetype od = 0;
  qsizetype po = s.size();
  while (od < po && jeMezera(s[od])) ++od;
  while (po > od && jeMezera(s[po - 1])) --po;
  return s.mid(od, po - od).toString();
}

bool jePrazdny(const QString& radek) { return orizni(radek).isEmpty(); }

// The name of a "[name]" line, or a null string for any other line.
QString nazevSekce(const QString& radek) {
  const QString r = orizni(radek);
  if (!r.startsWith(u'[')) return {};
  const qsizetype zaver = r.indexOf(u']');
  if (zaver < 0) return {};
  QString nazev = orizni(QStringView(r).mid(1, zaver - 1));
  // Keeps "[]" and "[ ]" apart from lines that are not headers: callers treat only a null name as
  // no section, and an empty name must still end the previous section.
  if (nazev.isNull()) nazev = QStringLiteral("");
  return nazev;
}

bool jeKomentar(const QString& radek) {
  for (QChar c : radek) {
    if (jeMezera(c)) continue;
    // Only a ';' as the first non-blank character makes a comment; a "; text" after a value stays
    // part of the value.
    return c == u';';
  }
  return false;
}

// Splits a "key=value" line; false for lines that hold no key.
bool rozdelKlic(const QString& radek, QString* klic, QStringView* hodnota) {
  if (jeKomentar(radek)) return false;
  const qsizetype rovnitko = radek.indexOf(u'=');
  // Lines without '=', section headers among them, hold no key. The split is at the first '=', so
  // "a=b=c" has key a and value "b=c"; the value view points into radek and keeps its blanks.
  if (rovnitko < 0) return false;
  *klic = orizni(QStringView(radek).left(rovnitko));
  *hodnota = QStringView(radek).mid(rovnitko + 1);
  return true;
}

bool stejne(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

int hexCifra(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

bool naCislo(const QString& text, int* vysledek) {
  const qsizetype n = text.size();
  // Hex needs "0x" and at least one digit and takes no sign; passing INT_MAX fails, so
  // "0xFFFFFFFF" gives the default, not -1.
  if (n >= 3 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    qint64 h = 0;
    for (qsizetype i = 2; i < n; ++i) {
      const int cifra = hexCifra(text[i]);
      if (cifra < 0) return false;
      h = h * 16 + cifra;
      if (h > INT_MAX) return false;
    }
    *vysledek = static_cast<int>(h);
    return true;
  }
  qsizetype i = 0;
  bool zaporne = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) zaporne = text[i++] == u'-';
  if (i == n) return false;
  qint64 d = 0;
  for (; i < n; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
    d = d * 10 + (text[i].unicode() - '0');
    // INT_MAX + 1 is allowed before the sign is applied so "-2147483648" parses; "2147483648"
    // fails the check below. An empty text, a lone sign or any non-digit fails.
    if (d > qint64(INT_MAX) + 1) return false;
  }
  if (zaporne) d = -d;
  if (d > INT_MAX || d < INT_MIN) return false;
  *vysledek = static_cast<int>(d);
  return true;
}

const QByteArray kZnackaUtf8("\xEF\xBB\xBF");

QString chybaZapisu(const QString& cesta) { return QStringLiteral("Unable to write to ") + cesta; }

}  // namespace

IniSoubor IniSoubor::zBajtu(const QByteArray& obsah) {
  IniSoubor ini;
  qsizetype od = 0;
  // Without the mark the file is code page 1250, whatever its bytes.
  if (obsah.startsWith(kZnackaUtf8)) {
    ini.utf8_ = true;
    od = kZnackaUtf8.size();
  }
  // A file that ends in a newline gets no empty last line, and an empty file gets no lines at all.
  while (od < obsah.size()) {
    const qsizetype lf = obsah.indexOf('\n', od);
    Radek r;
    if (lf < 0) {
      r.puvodni = obsah.mid(od);
      od = obsah.size();
    } else {
      qsizetype konecTextu = lf;
      // A '\r' before the '\n' goes to the line ending, not the text, so both "\r\n" and "\n"
      // files come back unchanged.
      if (konecTextu > od && obsah[konecTextu - 1] == '\r') --konecTextu;
      r.puvodni = obsah.mid(od, konecTextu - od);
      r.konec = obsah.mid(konecTextu, lf + 1 - konecTextu);
      od = lf + 1;
    }
    // A null puvodni tells bajty that the line was rewritten, so an empty line read from the file
    // gets a non-null empty array to stay verbatim.
    if (r.puvodni.isNull()) r.puvodni = QByteArray("");
    r.text = ini.utf8_ ? QString::fromUtf8(r.puvodni) : zCp1250(r.puvodni);
    ini.radky_.push_back(std::move(r));
  }
  return ini;
}

IniSoubor IniSoubor::nacti(const QString& cesta) {
  QFile soubor(cesta);
  if (!soubor.open(QIODevice::ReadOnly)) return {};
  return zBajtu(soubor.readAll());
}

IniSoubor IniSoubor::nactiKZapisu(const QString& cesta) {
  // A folder, pipe or device in its place is never replaced (and a pipe would block the read).
  if (!LzeZapsatNa(cesta)) throw Chyba(chybaZapisu(cesta));
  QFile soubor(cesta);
  if (!soubor.open(QIODevice::ReadOnly)) {
    // Only a file that is not there may be started afresh; anything else would be lost.
    if (QFileInfo::exists(cesta)) throw Chyba(chybaZapisu(cesta));
    return {};
  }
  const QByteArray obsah = soubor.readAll();
  // A read that fails part way throws too, rather than yielding a cut-short file that a save would
  // write back.
  if (soubor.error() != QFileDevice::NoError) throw Chyba(chybaZapisu(cesta));
  return zBajtu(obsah);
}

int IniSoubor::najdiSekci(const QString& sekce) const {
  for (size_t i = 0; i < radky_.size(); ++i) {
    const QString nazev = nazevSekce(radky_[i].text);
    // The first matching header wins; later sections of the same name are never read or written.
    if (!nazev.isNull() && stejne(nazev, sekce)) return static_cast<int>(i);
  }
  return -1;
}

int IniSoubor::konecSekce(int hlavicka) const {
  size_t i = static_cast<size_t>(hlavicka) + 1;
  while (i < radky_.size() && nazevSekce(radky_[i].text).isNull()) ++i;
  return static_cast<int>(i);
}

int IniSoubor::najdiKlic(const QString& sekce, const QString& klic) const {
  const int hlavicka = najdiSekci(sekce);
  if (hlavicka < 0) return -1;
  const int konec = konecSekce(hlavicka);
  for (int i = hlavicka + 1; i < konec; ++i) {
    QString nazev;
    QStringView hodnota;
    if (rozdelKlic(radky_[i].text, &nazev, &hodnota) && stejne(nazev, klic)) return i;
  }
  return -1;
}

QString IniSoubor::cti(const QString& sekce, const QString& klic, const QString& vychozi) const {
  const int i = najdiKlic(sekce, klic);
  if (i < 0) return vychozi;
  QString nazev;
  QStringView hodnota;
  rozdelKlic(radky_[i].text, &nazev, &hodnota);
  // Windows hands the value over in a buffer of 2048 characters with its terminator.
  QString vysledek = orizni(hodnota).left(2047);
  // A key that is present but empty still yields a non-null string.
  if (vysledek.isNull()) vysledek = QStringLiteral("");
  return vysledek;
}

int IniSoubor::ctiCislo(const QString& sekce, const QString& klic, int vychozi) const {
  int cislo = 0;
  // A null default makes a missing key fail naCislo and fall back to vychozi; e.g. "0x1F" gives
  // 31, " 12 " gives 12 after trimming, "1.5" the default.
  return naCislo(cti(sekce, klic, QString()), &cislo) ? cislo : vychozi;
}

bool IniSoubor::ctiLogicke(const QString& sekce, const QString& klic, bool vychozi) const {
  int cislo = 0;
  // "yes" or "true" are not integers and give the default.
  return naCislo(cti(sekce, klic, QString()), &cislo) ? cislo != 0 : vychozi;
}

QByteArray IniSoubor::konecNovehoRadku() const {
  // New lines follow the file's own style; a new file gets what Windows writes.
  for (const Radek& r : radky_)
    if (!r.konec.isEmpty()) return r.konec;
  return QByteArrayLiteral("\r\n");
}

void IniSoubor::zapis(const QString& sekce, const QString& klic, const QString& hodnota) {
  const QString text = klic + u'=' + BezRidicichZnaku(hodnota);
  // Taken before any line changes, from the first line that has an ending.
  const QByteArray konec = konecNovehoRadku();

  const int existujici = najdiKlic(sekce, klic);
  if (existujici >= 0) {
    radky_[existujici].text = text;
    // Nulling the original bytes makes bajty encode the new text.
    radky_[existujici].puvodni = QByteArray();
    return;
  }

  const int hlavicka = najdiSekci(sekce);
  if (hlavicka >= 0) {
    int za = konecSekce(hlavicka);
    while (za - 1 > hlavicka && jePrazdny(radky_[za - 1].text)) --za;
    // If that line ended the file without a line break, it gets one so the new line does not run
    // onto it.
    if (radky_[za - 1].konec.isEmpty()) radky_[za - 1].konec = konec;
    radky_.insert(radky_.begin() + za, Radek{text, konec});
    return;
  }

  if (!radky_.empty()) {
    if (radky_.back().konec.isEmpty()) radky_.back().konec = konec;
    // A blank line separates the new section from the previous text unless that already ends
    // blank.
    if (!jePrazdny(radky_.back().text)) radky_.push_back(Radek{QString(), konec});
  }
  // The section name is written as given, without trimming.
  radky_.push_back(Radek{u'[' + sekce + u']', konec});
  radky_.push_back(Radek{text, konec});
}

void IniSoubor::zapisCislo(const QString& sekce, const QString& klic, int hodnota) {
  zapis(sekce, klic, QString::number(hodnota));
}

void IniSoubor::zapisLogicke(const QString& sekce, const QString& klic, bool hodnota) {
  zapis(sekce, klic, hodnota ? QStringLiteral("1") : QStringLiteral("0"));
}

QString IniSoubor::chybejiciZnaky(const QString& text) const {
  QString chybi;
  for (qsizetype i = 0; i < text.size();) {
    // A character beyond the first plane is a surrogate pair: both halves or neither.
    const qsizetype delka =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    const QString znak = text.mid(i, delka);
    i += delka;
    const QString zpet = utf8_ ? QString::fromUtf8(znak.toUtf8()) : zCp1250(doCp1250(znak));
    if (zpet != znak && !chybi.contains(znak)) chybi += znak;
  }
  return chybi;
}

QByteArray IniSoubor::bajty() const {
  // The byte-order mark is written back first so the next zBajtu again reads the file as UTF-8.
  QByteArray obsah = utf8_ ? kZnackaUtf8 : QByteArray();
  for (const Radek& r : radky_) {
    // Untouched lines keep their bytes, even those the encoding cannot say.
    obsah += r.puvodni.isNull() ? kodovat(r.text) : r.puvodni;
    obsah += r.konec;
  }
  return obsah;
}

QByteArray IniSoubor::kodovat(const QString& text) const {
  return utf8_ ? text.toUtf8() : doCp1250(text);
}

void IniSoubor::uloz(const QString& cesta) const {
  // A temporary left by a save that was killed goes: ours, or the QSaveFile one of older
  // versions ("Tarvion.ini.Xy3kQ9"); six small letters are more likely a user's ".backup".
  const QFileInfo info(cesta);
  // The file name is escaped so its dots match literally; the lookahead spares a suffix of six
  // lowercase letters, so "x.ini.backup" stays while "x.ini.Xy3kQ9" goes.
  UklidNedokoncene(
      info.absolutePath(),
      QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(info.fileName()) +
                         QStringLiteral("\\.(?![a-z]{6}$)[A-Za-z0-9]{6}$")));
  if (!UlozSoubor(cesta, bajty())) throw Chyba(chybaZapisu(cesta));
}
