/*
 * Turns template bytes into a tree of Prvek elements, and converts whole template texts between
 * bytes and QString, tolerating mixed encodings. The free precti picks the encoding: UTF-16 by its
 * byte-order mark, otherwise the XML declaration read by kodovaniDeklarace. Ctecka then walks the
 * bytes once with a cursor, keeping a stack of open elements and decoding each name and value
 * through dekoduj and rozvinEntity. textSablony and bajtySablony apply the same declaration rules
 * to a whole text: they fall back per byte to code page 1250 when UTF-8 is broken, and write
 * character references for what the encoding lacks. Any parse error throws ChybaSestavy with the
 * line reached.
 */
#include "report/XmlCteni.h"

#include <QFile>
#include <QStringDecoder>

#include "common/Cp1250.h"
#include "report/Sestava.h"

namespace report::xml {

// Linear scan in stored order, so when two attributes differ only in letter case the first one
// read wins.
const QString* Prvek::atribut(QAnyStringView jmeno) const {
  for (const Atribut& a : atributy)
    if (QAnyStringView::compare(a.jmeno, jmeno, Qt::CaseInsensitive) == 0) return &a.hodnota;
  return nullptr;
}

namespace {

enum class Kodovani { Utf8, Cp1250, Latin1 };

// The encoding a declaration at the start of the text names.
Kodovani kodovaniDeklarace(QByteArrayView text) {
  // A UTF-8 byte-order mark is skipped so a declaration right after it is still found; anything
  // else before "<?xml" means no declaration and UTF-8.
  if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
  if (!text.startsWith("<?xml")) return Kodovani::Utf8;
  const qsizetype konec = text.indexOf("?>");
  if (konec < 0) return Kodovani::Utf8;
  const QByteArray deklarace = text.first(konec).toByteArray().toLower();
  const qsizetype i = deklarace.indexOf("encoding");
  if (i < 0) return Kodovani::Utf8;
  // Only the text after the word "encoding" is searched, lowercased, so "Windows-1250" and
  // "cp1250" both match "1250"; any other name, such as utf-8, falls through to UTF-8.
  const QByteArray zbytek = deklarace.mid(i + 8);
  if (zbytek.contains("1250")) return Kodovani::Cp1250;
  if (zbytek.contains("8859-1") || zbytek.contains("latin1") || zbytek.contains("latin-1"))
    return Kodovani::Latin1;
  return Kodovani::Utf8;
}

// Length of the well-formed UTF-8 sequence at p, 0 when there is none.
int delkaUtf8(const uchar* p, const uchar* konec) {
  const uchar c = p[0];
  int n = 0;
  // The narrowed ranges reject overlong forms (after E0 or F0), UTF-16 surrogates (after ED) and
  // code points above U+10FFFF (after F4); C0, C1 and F5 and above never start a sequence.
  // Example: E0 80 80 gives 0, E0 A0 80 gives 3.
  uchar min = 0x80, max = 0xBF;  // the allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) min = 0xA0;
    if (c == 0xED) max = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) min = 0x90;
    if (c == 0xF4) max = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the buffer counts as invalid, so a lone lead byte at the end
  // is read as code page 1250.
  if (konec - p < n || p[1] < min || p[1] > max) return 0;
  for (int i = 2; i < n; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return n;
}

bool jeMezera(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where a name ends: XML names hold no blanks, quotes or markup characters.
bool konciJmeno(char c) {
  return jeMezera(c) || c == '=' || c == '>' || c == '/' || c == '<' || c == '"' || c == '\'';
}

// Single-pass reader over bytes it does not own: the QByteArray passed in must outlive it, since
// zacatek_, konec_ and p_ point into its data. nastavKodovani must be called before precti for a
// declared encoding to take effect; otherwise values are read as UTF-8 with the code page 1250
// fallback.
class Ctecka {
 public:
  explicit Ctecka(const QByteArray& text)
      : zacatek_(text.constData()), konec_(text.constData() + text.size()), p_(zacatek_) {}

  Prvek precti() {
    if (konec_ - p_ >= 3 && uchar(p_[0]) == 0xEF && uchar(p_[1]) == 0xBB && uchar(p_[2]) == 0xBF)
      p_ += 3;
    Prvek koren;
    bool mameKoren = false;
    // Pointers to the open elements, root first. Only the top element's deti ever grows, and a
    // child is pushed only after it is emplaced, so a reallocation never moves an element still on
    // the stack.
    std::vector<Prvek*> zasobnik;
    while (true) {
      if (zasobnik.empty()) {
        preskocMezery();
        if (p_ == konec_) break;
        if (*p_ != '<') {
          if (mameKoren) break;  // whatever follows the root is not ours to judge
          chyba(QStringLiteral("na začátku není značka XML"));
        }
      } else {
        while (p_ != konec_ && *p_ != '<') ++p_;
        if (p_ == konec_)
          chyba(QStringLiteral("soubor končí uprostřed prvku <%1>").arg(zasobnik.back()->jmeno));
      }
      // The cursor now stands on '<'; the branches below dispatch on the character after it.
      ++p_;  // '<'
      if (p_ == konec_) chyba(QStringLiteral("soubor končí uprostřed značky"));
      if (*p_ == '?') {
        preskocZa("?>");
      } else if (*p_ == '!') {
        preskocDeklaraci();
      } else if (*p_ == '/') {
        ++p_;
        const QString jmeno = prectiJmeno();
        preskocMezery();
        if (p_ == konec_ || *p_ != '>')
          chyba(QStringLiteral("neúplná koncová značka </%1").arg(jmeno));
        ++p_;
        // An end tag must match the innermost open element, letter case aside; </a> closing <b>
        // throws instead of being recovered from.
        if (zasobnik.empty() || jmeno.compare(zasobnik.back()->jmeno, Qt::CaseInsensitive) != 0)
          chyba(QStringLiteral("koncová značka </%1> k ničemu nepatří").arg(jmeno));
        zasobnik.pop_back();
        // Closing the last open element completes the root.
        if (zasobnik.empty()) mameKoren = true;
      } else {
        if (mameKoren && zasobnik.empty()) break;  // a second root: the first is the template
        Prvek* prvek = nullptr;
        if (zasobnik.empty()) {
          prvek = &koren;
        } else {
          zasobnik.back()->deti.emplace_back();
          prvek = &zasobnik.back()->deti.back();
        }
        const bool otevreny = prectiZnacku(*prvek);
        if (otevreny) {
          // Checked before pushing: with kNejvetsiHloubka 64, the 65th nested open element throws;
          // self-closed elements never count.
          if (int(zasobnik.size()) >= kNejvetsiHloubka)
            chyba(
                QStringLiteral("prvky jsou vnořené hlouběji než %1 úrovní").arg(kNejvetsiHloubka));
          zasobnik.push_back(prvek);
        } else if (zasobnik.empty()) {
          mameKoren = true;
        }
      }
    }
    // Only blanks, comments or declarations were read: no element at all.
    if (!mameKoren) chyba(QStringLiteral("soubor neobsahuje žádný prvek"));
    return koren;
  }

 private:
  // The reported line is one plus the newlines before the cursor, so it points at where reading
  // stopped, which may lie after where the fault began.
  [[noreturn]] void chyba(const QString& co) const {
    int radek = 1;
    for (const char* q = zacatek_; q < p_ && q < konec_; ++q)
      if (*q == '\n') ++radek;
    throw ChybaSestavy(
        QStringLiteral("Šablonu nelze přečíst, není to platný soubor XML: %1 (řádek %2).")
            .arg(co)
            .arg(radek));
  }

  void preskocMezery() {
    while (p_ != konec_ && jeMezera(*p_)) ++p_;
  }

  void preskocZa(QByteArrayView znacka) {
    // Moves past the first occurrence of znacka; a missing terminator throws instead of reading to
    // the end.
    const QByteArrayView zbytek(p_, konec_ - p_);
    const qsizetype i = zbytek.indexOf(znacka);
    if (i < 0) chyba(QStringLiteral("soubor končí uprostřed značky"));
    p_ += i + znacka.size();
  }

  // "<!--", "<![CDATA[" or a declaration such as DOCTYPE with its bracketed part.
  void preskocDeklaraci() {
    const QByteArrayView zbytek(p_, konec_ - p_);
    if (zbytek.startsWith("!--")) {
      preskocZa("-->");
    } else if (zbytek.startsWith("![CDATA[")) {
      preskocZa("]]>");
    } else {
      // Brackets are counted so that a '>' inside a DOCTYPE's [ ... ] part does not end it; e.g.
      // <!DOCTYPE t [<!ENTITY e "x">]> ends only at the final '>'.
      int zavorky = 0;
      for (; p_ != konec_; ++p_) {
        if (*p_ == '[') ++zavorky;
        if (*p_ == ']') --zavorky;
        if (*p_ == '>' && zavorky <= 0) {
          ++p_;
          return;
        }
      }
      chyba(QStringLiteral("soubor končí uprostřed deklarace"));
    }
  }

  QString prectiJmeno() {
    const char* z = p_;
    while (p_ != konec_ && !konciJmeno(*p_)) ++p_;
    // An empty name, as in "</>", throws.
    if (p_ == z) chyba(QStringLiteral("chybí jméno prvku"));
    return dekoduj(z, p_);
  }

  // The start tag after '<'; true when the element stays open for its children.
  bool prectiZnacku(Prvek& prvek) {
    const char c = *p_;
    // A start tag must begin with a letter, '_', ':' or any non-ASCII byte; "< a>" or "<1>"
    // throws.
    if (!(std::isalpha(uchar(c)) || c == '_' || c == ':' || uchar(c) >= 0x80))
      chyba(QStringLiteral("za znakem „<“ nestojí jméno prvku"));
    prvek.jmeno = prectiJmeno();
    while (true) {
      preskocMezery();
      if (p_ == konec_)
        chyba(QStringLiteral("soubor končí uprostřed značky <%1>").arg(prvek.jmeno));
      if (*p_ == '>') {
        ++p_;
        return true;
      }
      if (*p_ == '/') {
        ++p_;
        if (p_ != konec_ && *p_ == '>') {
          ++p_;
          return false;
        }
        continue;  // a stray slash
      }
      const char* z = p_;
      while (p_ != konec_ && !konciJmeno(*p_)) ++p_;
      if (p_ == z) {
        ++p_;  // a stray character where a name should be
        continue;
      }
      const char* k = p_;
      preskocMezery();
      // The attribute is dropped rather than stored with an empty value, and the cursor stays on
      // the next token.
      if (p_ == konec_ || *p_ != '=') continue;  // a name without a value
      ++p_;
      preskocMezery();
      if (p_ == konec_)
        chyba(QStringLiteral("soubor končí uprostřed značky <%1>").arg(prvek.jmeno));
      QString hodnota;
      if (*p_ == '"' || *p_ == '\'') {
        const char uvozovka = *p_++;
        const char* zh = p_;
        // A quote closes the value only where a blank or the tag's end follows it, so a
        // quote that a tool forgot to escape stays in the value.
        while (true) {
          while (p_ != konec_ && *p_ != uvozovka) ++p_;
          if (p_ == konec_) chyba(QStringLiteral("soubor končí uprostřed hodnoty atributu"));
          const char* za = p_ + 1;
          // Example: in v="a"b" > the first inner quote is followed by 'b', so scanning goes on;
          // the next is followed by a blank and closes, giving the value a"b.
          if (za == konec_ || jeMezera(*za) || *za == '>' || *za == '/' || *za == '?') break;
          ++p_;
        }
        hodnota = rozvinEntity(dekoduj(zh, p_));
        ++p_;
      } else {
        const char* zh = p_;
        while (p_ != konec_ && !jeMezera(*p_) && *p_ != '>') ++p_;
        hodnota = rozvinEntity(dekoduj(zh, p_));
      }
      // Attribute names are decoded but not entity-expanded; duplicate names are all kept, in
      // order.
      prvek.atributy.push_back({dekoduj(z, k), std::move(hodnota)});
    }
  }

  // A value declared UTF-8 that is not, was written in code page 1250: read it so.
  QString dekoduj(const char* z, const char* k) const {
    // All-ASCII bytes read the same in every supported encoding, so they skip decoding.
    bool ascii = true;
    for (const char* q = z; q != k; ++q)
      if (uchar(*q) >= 0x80) {
        ascii = false;
        break;
      }
    const QByteArrayView bajty(z, k - z);
    if (ascii) return QString::fromLatin1(bajty);
    switch (kodovani_) {
      case Kodovani::Cp1250:
        return zCp1250(bajty.toByteArray());
      case Kodovani::Latin1:
        return QString::fromLatin1(bajty);
      case Kodovani::Utf8:
        break;
    }
    // Stateless decoding of this one range: any invalid sequence sets hasError, and the whole
    // value, not just the bad bytes, is reread as code page 1250.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8(bajty);
    if (utf8.hasError()) return zCp1250(bajty.toByteArray());
    return s;
  }

 public:
  // The encoding a declaration names for the whole file.
  void nastavKodovani(const QByteArray& text) { kodovani_ = kodovaniDeklarace(text); }

 private:
  const char* zacatek_;
  const char* konec_;
  const char* p_;
  // Stays UTF-8 on the UTF-16 path of precti, which never calls nastavKodovani.
  Kodovani kodovani_ = Kodovani::Utf8;
};

}  // namespace

QString textSablony(const QByteArray& bajty) {
  if (bajty.size() >= 2 && ((uchar(bajty[0]) == 0xFF && uchar(bajty[1]) == 0xFE) ||
                            (uchar(bajty[0]) == 0xFE && uchar(bajty[1]) == 0xFF))) {
    // Reached for either UTF-16 byte-order mark; the declaration is not consulted.
    QStringDecoder utf16(QStringDecoder::Utf16);
    return utf16(bajty);
  }
  switch (kodovaniDeklarace(bajty)) {
    case Kodovani::Cp1250:
      return zCp1250(bajty);
    case Kodovani::Latin1:
      return QString::fromLatin1(bajty);
    case Kodovani::Utf8:
      break;
  }
  // A file that is valid UTF-8 throughout is returned as decoded; only on an error does the
  // byte-by-byte mix below run.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bajty);
  if (!utf8.hasError()) return text;
  // UTF-8 where it is well formed, each other byte a letter of code page 1250.
  text.clear();
  text.reserve(bajty.size());
  const auto* p = reinterpret_cast<const uchar*>(bajty.constData());
  const uchar* konec = p + bajty.size();
  // Example: bytes 'a', C3 A9, E8, 'b' give 'a', the UTF-8 character from C3 A9, then E8 alone as
  // one code page 1250 character (delkaUtf8 sees 'b' as its second byte and returns 0), then 'b'.
  while (p < konec) {
    if (*p < 0x80) {
      text += QChar(char16_t(*p++));
    } else if (const int n = delkaUtf8(p, konec)) {
      text += QString::fromUtf8(reinterpret_cast<const char*>(p), n);
      p += n;
    } else {
      text += zCp1250(QByteArray(1, char(*p++)));
    }
  }
  return text;
}

QByteArray bajtySablony(const QString& text) {
  // The declaration is looked for only in the first 200 characters, re-encoded as UTF-8 so
  // kodovaniDeklarace can read it.
  const Kodovani kodovani = kodovaniDeklarace(text.left(200).toUtf8());
  if (kodovani == Kodovani::Utf8) return text.toUtf8();
  QByteArray bajty =
      kodovani == Kodovani::Cp1250 ? doCp1250(text) : QByteArray(text.size(), Qt::Uninitialized);
  bool vse = true;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (kodovani == Kodovani::Latin1) bajty[i] = u < 0x100 ? char(u) : '?';
    // A '?' byte where the text has no '?' marks a character the encoding lacks; e.g. U+20AC is
    // above 0xFF and becomes '?' in Latin-1.
    if (bajty[i] == '?' && u != u'?') vse = false;
  }
  if (vse) return bajty;
  // Characters the code page lacks go as references, one to a character.
  QByteArray v;
  v.reserve(bajty.size() + 64);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (bajty[i] != '?' || text[i] == u'?') {
      v += bajty[i];
      continue;
    }
    char32_t znak = text[i].unicode();
    // A surrogate pair becomes one reference for the whole code point, e.g. U+1F600 gives
    // "&#128512;", and its second half is skipped.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      znak = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    v += "&#" + QByteArray::number(uint(znak)) + ';';
  }
  return v;
}

QString rozvinEntity(QStringView s) {
  QString v;
  v.reserve(s.size());
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = s[i];
    if (c == u'\t' || c == u'\n' || c == u'\r') {
      // A tab counts here too, turned into a blank like the line breaks.
      v += u' ';  // XML reads a literal line break in a value as a blank
      continue;
    }
    if (c != u'&') {
      v += c;
      continue;
    }
    const qsizetype strednik = s.indexOf(u';', i + 1);
    // A reference is tried only when a ';' follows within 12 characters, so "a & b" with no nearby
    // ';' keeps its '&' as text.
    if (strednik < 0 || strednik - i > 12) {
      v += c;
      continue;
    }
    const QStringView jmeno = s.mid(i + 1, strednik - i - 1);
    char32_t znak = 0;
    bool platny = true;
    if (jmeno == u"lt") {
      znak = '<';
    } else if (jmeno == u"gt") {
      znak = '>';
    } else if (jmeno == u"amp") {
      znak = '&';
    } else if (jmeno == u"quot") {
      znak = '"';
    } else if (jmeno == u"apos") {
      znak = '\'';
    } else if (jmeno.startsWith(u'#') && jmeno.size() > 1) {
      bool ok = false;
      const bool sestnactkove = jmeno[1] == u'x' || jmeno[1] == u'X';
      const uint kod = sestnactkove ? jmeno.mid(2).toUInt(&ok, 16) : jmeno.mid(1).toUInt(&ok, 10);
      if (!ok) {
        platny = false;
      } else if (kod == 0 || kod > 0x10FFFF || (kod >= 0xD800 && kod <= 0xDFFF)) {
        znak = 0xFFFD;
      } else {
        znak = kod;
      }
    } else {
      platny = false;
    }
    if (!platny) {
      v += c;
      continue;
    }
    // Example: "&#x1F600;" yields a surrogate pair, "&#233;" a single UTF-16 unit.
    if (znak > 0xFFFF) {
      v += QChar::highSurrogate(znak);
      v += QChar::lowSurrogate(znak);
    } else {
      v += QChar(char16_t(znak));
    }
    // Resumes at the ';', which the loop's increment then steps past.
    i = strednik;
  }
  return v;
}

std::optional<QString> hlavaSablony(const QString& soubor, qint64 bajtu) {
  QFile f(soubor);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  // Reads at most bajtu bytes; only a failed open gives no value.
  return textSablony(f.read(bajtu));
}

Prvek precti(const QByteArray& text) {
  // A template saved as UTF-16 is read as the same text in UTF-8.
  if (text.size() >= 2 && ((uchar(text[0]) == 0xFF && uchar(text[1]) == 0xFE) ||
                           (uchar(text[0]) == 0xFE && uchar(text[1]) == 0xFF))) {
    QStringDecoder utf16(QStringDecoder::Utf16);
    // Ctecka reads bytes, so UTF-16 is turned into UTF-8 where the markup is ASCII; values are
    // then decoded as UTF-8.
    const QByteArray utf8 = QString(utf16(text)).toUtf8();
    Ctecka ctecka(utf8);
    return ctecka.precti();
  }
  Ctecka ctecka(text);
  // Must precede precti: it decides how non-ASCII names and values are decoded.
  ctecka.nastavKodovani(text);
  return ctecka.precti();
}

}  // namespace report::xml
