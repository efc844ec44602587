#include "banka/VypisGpc.h"

#include <QCryptographicHash>
#include <QHash>
#include <QStringDecoder>

#include "banka/Symboly.h"
#include "common/Chyba.h"
#include "common/Cp1250.h"
#include "common/Format.h"

namespace banka {

namespace {

constexpr int kDelkaRadku = 128;
// A "075" line is usable up to its value date; banks that trim trailing blanks may end
// there when the name, currency and due date are empty.
constexpr int kNejkratsiPohyb = 97;

struct Radek {
  int cislo = 0;             // from 1, as an editor counts
  QString text;              // without the line break
  bool konciZlomem = false;  // the file goes on after it
};

[[noreturn]] void odmitni(const QString& text) { throw Chyba(text); }

// Control characters mean the file is no text of this format. Code page 1250 leaves five
// bytes undefined; those count as control characters too.
bool jeRidiciZnak(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// Lines ending in CR LF, LF or CR. Blank lines are dropped; one end-of-file mark (0x1A) of
// old DOS programs at the very end is allowed.
std::vector<Radek> Radky(QByteArray data) {
  if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
  if (data.endsWith('\x1A')) data.chop(1);

  // Texts are in code page 1250, unless the whole file is valid UTF-8 with some letter
  // beyond ASCII (a bank's newer export); fields are then counted in characters.
  bool utf8 = false;
  for (char c : data)
    if (static_cast<unsigned char>(c) >= 0x80) {
      QStringDecoder dekoder(QStringDecoder::Utf8);
      [[maybe_unused]] const QString text = dekoder(data);
      utf8 = !dekoder.hasError();
      break;
    }

  std::vector<Radek> radky;
  int cislo = 0;
  qsizetype od = 0;
  const qsizetype n = data.size();
  while (od < n) {
    qsizetype konec = od;
    while (konec < n && data[konec] != '\n' && data[konec] != '\r') ++konec;
    qsizetype dalsi = konec;
    if (dalsi < n && data[dalsi] == '\r') ++dalsi;
    if (dalsi < n && data[dalsi] == '\n' && (dalsi == konec || data[konec] == '\r')) ++dalsi;
    ++cislo;
    const QByteArray bajty = data.mid(od, konec - od);
    Radek r;
    r.cislo = cislo;
    r.text = utf8 ? QString::fromUtf8(bajty) : zCp1250(bajty);
    r.konciZlomem = konec < n;
    for (QChar c : r.text)
      if (jeRidiciZnak(c))
        odmitni(QStringLiteral("Řádek %1 výpisu obsahuje řídicí znaky; soubor není textovým "
                               "výpisem GPC (ABO).")
                    .arg(cislo));
    if (!r.text.trimmed().isEmpty()) radky.push_back(std::move(r));
    od = dalsi;
  }
  return radky;
}

// The fields of one line, counted from 0; the line is padded with blanks, so a field past
// its end reads as empty.
class Pole {
 public:
  explicit Pole(const Radek& r) : radek_(r), text_(r.text) {
    if (text_.size() < kDelkaRadku) text_.append(QString(kDelkaRadku - text_.size(), u' '));
  }

  QStringView text(int od, int delka) const { return QStringView(text_).mid(od, delka); }

  // Digits, maybe with blanks around; nothing for a blank field.
  std::optional<qint64> cislo(int od, int delka, const char* nazev) const {
    const QStringView t = text(od, delka).trimmed();
    if (t.isEmpty()) return std::nullopt;
    qint64 hodnota = 0;
    for (QChar c : t) {
      if (c < u'0' || c > u'9') spatne(od, delka, nazev, "číslo");
      hodnota = hodnota * 10 + (c.unicode() - u'0');
    }
    return hodnota;
  }

  qint64 povinneCislo(int od, int delka, const char* nazev) const {
    const std::optional<qint64> c = cislo(od, delka, nazev);
    if (!c) spatne(od, delka, nazev, "číslo");
    return *c;
  }

  // DDMMYY; none for a blank or zero field.
  QDate datum(int od, const char* nazev) const {
    const std::optional<qint64> c = cislo(od, 6, nazev);
    if (!c || *c == 0) return {};
    if (text(od, 6).trimmed().size() != 6) spatne(od, 6, nazev, "platné datum");
    const int den = int(*c / 10000);
    const int mesic = int(*c / 100 % 100);
    const int rok = int(*c % 100);
    const QDate d(rok < 80 ? 2000 + rok : 1900 + rok, mesic, den);
    if (!d.isValid()) spatne(od, 6, nazev, "platné datum");
    return d;
  }

  // Haléře as an amount, with the sign byte that follows them ('0' is a plus in some banks'
  // turnovers).
  Castka castka(int od, int delka, const char* nazev, std::optional<int> znamenko) const {
    Castka c = Castka::zDesetitisicin(povinneCislo(od, delka, nazev) * 100);
    if (znamenko) {
      const QChar z = text_[*znamenko];
      if (z == u'-')
        c = -c;
      else if (z != u'+' && z != u'0')
        spatne(*znamenko, 1, nazev, "znaménko + nebo -");
    }
    if (!c.jePlatna())
      odmitni(QStringLiteral("Na řádku %1 výpisu je v poli „%2“ částka mimo rozsah programu.")
                  .arg(radek_.cislo)
                  .arg(QString::fromUtf8(nazev)));
    return c;
  }

  // "Na řádku 5 výpisu GPC není v poli „částka“ číslo: „12A4“."
  [[noreturn]] void spatne(int od, int delka, const char* nazev, const char* co) const {
    odmitni(QStringLiteral("Na řádku %1 výpisu GPC není v poli „%2“ %3: „%4“.")
                .arg(radek_.cislo)
                .arg(QString::fromUtf8(nazev), QString::fromUtf8(co),
                     UryvekVstupu(text(od, delka).toString())));
  }

  const Radek& radek() const { return radek_; }

 private:
  const Radek& radek_;
  QString text_;
};

[[noreturn]] void neuplny(const Radek& r, const QString& proc) {
  odmitni(QStringLiteral("Řádek %1 výpisu je neúplný: %2").arg(r.cislo).arg(proc));
}

// The header in one of its layouts: with a sign byte after each of the four amounts (the
// usual one), or without them (some banks' shorter header).
struct Hlavicka {
  QString ucet;   // the digits as written
  QString cislo;  // the serial number without leading zeros
  QDate datum;
  Castka stary;
  Castka novy;
};

bool jeZnamenko(QChar c) { return c == u'+' || c == u'-'; }

Hlavicka PrectiHlavicku(const Radek& r) {
  const Pole p(r);
  const QString& t = r.text;
  // Where the sign bytes stand, both balances have one of '+' or '-'; without them a digit
  // of the next amount stands there. A bank writing '0' for a plus is told by what follows:
  // the shorter layout has only blanks after its 110th character.
  const auto znamenkoNeboNula = [&](int i) { return jeZnamenko(t[i]) || t[i] == u'0'; };
  const bool seZnamenky =
      t.size() > 74 &&
      ((jeZnamenko(t[59]) && jeZnamenko(t[74])) ||
       (t.size() >= 114 && !QStringView(t).mid(110).trimmed().isEmpty() && znamenkoNeboNula(59) &&
        znamenkoNeboNula(74) && znamenkoNeboNula(89) && znamenkoNeboNula(104)));
  const int konecDat = seZnamenky ? 114 : 110;
  if (t.size() < konecDat)
    neuplny(r, QStringLiteral("hlavička 074 má %1 znaků, údaje v ní končí %2. znakem.")
                   .arg(t.size())
                   .arg(konecDat));

  Hlavicka h;
  const QStringView ucet = p.text(3, 16).trimmed();
  p.povinneCislo(3, 16, "číslo účtu");
  h.ucet = ucet.toString();
  if (seZnamenky) {
    h.stary = p.castka(45, 14, "starý zůstatek", 59);
    h.novy = p.castka(60, 14, "nový zůstatek", 74);
    p.castka(75, 14, "obrat debet", 89);
    p.castka(90, 14, "obrat kredit", 104);
  } else {
    h.stary = p.castka(45, 14, "starý zůstatek", std::nullopt);
    h.novy = p.castka(59, 14, "nový zůstatek", std::nullopt);
    p.castka(73, 14, "obrat debet", std::nullopt);
    p.castka(87, 14, "obrat kredit", std::nullopt);
  }
  p.datum(39, "datum starého zůstatku");
  const int od = seZnamenky ? 105 : 101;
  h.cislo = QString::number(p.povinneCislo(od, 3, "pořadové číslo výpisu"));
  h.datum = p.datum(od + 3, "datum výpisu");
  return h;
}

QString Text(QStringView t) { return t.trimmed().toString(); }

// A reference of a line without the bank's own: the same line of the same account gives the
// same text however the file is exported (code page, line breaks, trailing blanks); a second
// identical line gets its count.
QString VytvorenaReference(const QString& radek, QHash<QString, int>& vyskyty) {
  QString obsah = radek;
  while (obsah.endsWith(u' ')) obsah.chop(1);
  const int poradi = ++vyskyty[obsah];
  const QByteArray otisk =
      QCryptographicHash::hash(obsah.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QStringLiteral("GPC-%1-%2").arg(QString::fromLatin1(otisk)).arg(poradi);
}

PohybVypisu PrectiPohyb(const Radek& r, const QString& ucetHlavicky, const QDate& datumVypisu,
                        QHash<QString, int>& vyskyty) {
  if (r.text.size() < kNejkratsiPohyb)
    neuplny(r, QStringLiteral("má %1 znaků z %2.").arg(r.text.size()).arg(kDelkaRadku));
  const Pole p(r);
  PohybVypisu m;

  const std::optional<qint64> vlastni = p.cislo(3, 16, "číslo účtu");
  if (vlastni && *vlastni != 0 && CisloUctu(p.text(3, 16)) != CisloUctu(ucetHlavicky))
    odmitni(QStringLiteral("Řádek %1 výpisu patří k účtu %2, hlavička výpisu k účtu %3.")
                .arg(r.cislo)
                .arg(CisloUctu(p.text(3, 16)), CisloUctu(ucetHlavicky)));

  p.cislo(19, 16, "protiúčet");
  const QString protiucet = CisloUctu(p.text(19, 16));

  const QString reference = Text(p.text(35, 13));
  const bool bezReference = reference.isEmpty() || reference.count(u'0') == reference.size();
  m.reference = bezReference ? VytvorenaReference(r.text, vyskyty) : reference;

  const Castka castka = p.castka(48, 12, "částka", std::nullopt);
  const QChar kod = p.text(60, 1)[0];
  if (kod == u'1' || kod == u'5')
    m.castka = -castka;
  else if (kod == u'2' || kod == u'4')
    m.castka = castka;
  else
    p.spatne(60, 1, "kód účtování", "1, 2, 4 ani 5");
  m.storno = kod == u'4' || kod == u'5';

  const auto symbol = [&](int od, const char* nazev) {
    const std::optional<QString> s = NormalizovanySymbol(p.text(od, 10));
    if (!s) p.spatne(od, 10, nazev, "číslo");
    return *s;
  };
  m.variabilniSymbol = symbol(61, "variabilní symbol");
  // Ten digits: two zeros, the counterparty's bank code and the constant symbol of four.
  const QString ksPole = symbol(71, "konstantní symbol").rightJustified(10, u'0');
  const QString kodBanky = ksPole.mid(2, 4);
  m.konstantniSymbol = *NormalizovanySymbol(QStringView(ksPole).mid(6));
  m.specifickySymbol = symbol(81, "specifický symbol");
  if (!protiucet.isEmpty())
    m.protiucet = kodBanky == QLatin1String("0000") ? protiucet : protiucet + u'/' + kodBanky;

  const QDate valuta = p.datum(91, "datum valuty");
  m.nazevProtiuctu = Text(p.text(97, 20));
  const std::optional<qint64> kodMeny = p.cislo(117, 5, "kód měny");
  if (!kodMeny || *kodMeny == 0) {
    m.mena = QStringLiteral("CZK");
  } else {
    const std::optional<QString> mena = MenaZKodu(int(*kodMeny));
    if (!mena)
      odmitni(
          QStringLiteral("Na řádku %1 výpisu je neznámý kód měny %2.").arg(r.cislo).arg(*kodMeny));
    m.mena = *mena;
  }
  const QDate splatnost = p.datum(122, "datum splatnosti");
  m.datum = valuta.isValid() ? valuta : splatnost.isValid() ? splatnost : datumVypisu;
  return m;
}

// The texts of "078" and "079": fields of 35 characters, the message's lines.
QString TextZpravy(const Radek& r) {
  QStringList casti;
  for (qsizetype od = 3; od < r.text.size(); od += 35) {
    const QString cast = Text(QStringView(r.text).mid(od, 35));
    if (!cast.isEmpty()) casti << cast;
  }
  return casti.join(u' ');
}

}  // namespace

Vypis PrectiGpc(const QByteArray& data) {
  const std::vector<Radek> radky = Radky(data);
  if (radky.empty() || !radky.front().text.startsWith(QLatin1String("074")))
    odmitni(QStringLiteral("Výpis GPC (ABO) nezačíná hlavičkou 074 s účtem a zůstatky."));

  Vypis vypis;
  vypis.format = FormatVypisu::Gpc;
  QString ucetHlavicky;
  QString prvniCislo;
  bool mamHlavicku = false;
  QHash<QString, int> vyskyty;
  bool poPohybu = false;  // the texts of 076-079 belong to the movement just read
  for (const Radek& r : radky) {
    const QStringView kod = QStringView(r.text).left(3);
    bool kodJeCislo = kod.size() == 3;
    for (QChar c : kod) kodJeCislo = kodJeCislo && c >= u'0' && c <= u'9';
    if (!kodJeCislo)
      odmitni(QStringLiteral("Řádek %1 výpisu GPC nezačíná kódem záznamu (074, 075…): „%2“.")
                  .arg(r.cislo)
                  .arg(UryvekVstupu(r.text)));

    // The last line without its line break is complete only at its full width (a header
    // may lack its blank fill).
    if (!r.konciZlomem && kod != QLatin1String("074") && r.text.size() < kDelkaRadku)
      neuplny(r, QStringLiteral("soubor končí uprostřed řádku (%1 znaků z %2).")
                     .arg(r.text.size())
                     .arg(kDelkaRadku));

    if (kod == QLatin1String("074")) {
      const Hlavicka h = PrectiHlavicku(r);
      if (!mamHlavicku) {
        mamHlavicku = true;
        ucetHlavicky = h.ucet;
        vypis.ucet = CisloUctu(h.ucet);
        prvniCislo = h.cislo;
        vypis.cislo = h.cislo;
        vypis.pocatecniZustatek = h.stary;
      } else if (CisloUctu(h.ucet) != vypis.ucet) {
        odmitni(QStringLiteral("Soubor obsahuje výpisy dvou účtů (%1 a %2, řádek %3); načtěte "
                               "každý účet ze zvláštního souboru.")
                    .arg(vypis.ucet, CisloUctu(h.ucet))
                    .arg(r.cislo));
      } else if (h.cislo != prvniCislo) {
        vypis.cislo = prvniCislo + QChar(0x2013) + h.cislo;
      }
      vypis.datum = h.datum;
      vypis.konecnyZustatek = h.novy;
      poPohybu = false;
    } else if (kod == QLatin1String("075")) {
      vypis.pohyby.push_back(PrectiPohyb(r, ucetHlavicky, vypis.datum, vyskyty));
      poPohybu = true;
    } else if (poPohybu && kod == QLatin1String("076")) {
      // The transaction's identification (26) and date (6), then the counterparty's name.
      const QString nazev = Text(QStringView(r.text).mid(35));
      if (!nazev.isEmpty()) vypis.pohyby.back().nazevProtiuctu = nazev;
    } else if (poPohybu && (kod == QLatin1String("078") || kod == QLatin1String("079"))) {
      const QString text = TextZpravy(r);
      QString& zprava = vypis.pohyby.back().zprava;
      if (!text.isEmpty()) zprava = zprava.isEmpty() ? text : zprava + u' ' + text;
    }
    // Other records (a bank's own additions) carry nothing a statement here keeps.
  }
  // The bank's reference twice in one file (a fault of its export) is told apart by its
  // count, so that neither movement is taken for the other.
  QHash<QString, int> pouzite;
  for (PohybVypisu& m : vypis.pohyby) {
    const int n = ++pouzite[m.reference];
    if (n > 1) m.reference += QStringLiteral("-%1").arg(n);
  }
  return vypis;
}

}  // namespace banka
