// The parser: tokens to the tree, by recursive descent over the precedence levels (or xor;
// and; comparisons; + -; * / div mod; unary), with the functions the language knows.
#include <QLocale>

#include "report/VyrazHodnoty.h"
#include "report/VyrazStrom.h"
#include "report/VyrazTokeny.h"

namespace report::jazyk {

namespace {

// Parentheses, calls and unary operators nested deeper than this are refused, so that neither
// parsing nor evaluation can run out of stack.
constexpr int kNejvetsiVnoreni = 200;

// One row of the function table: the name as volani compares it after upper-casing the call's
// name, the node's Fce, and the exact number of arguments the call must have. Two names may map to
// one Fce, as UPPERCASE and ANSIUPPERCASE do.
struct PopisFunkce {
  const char* jmeno;
  Uzel::Fce fce;
  int argumentu;
};

// volani scans the whole table and keeps the last row whose name matches, so each name must appear
// once. The count is checked only after every argument is parsed, so FORMAT('x') fails with "má
// být 2, ne 1" at the function's name.
constexpr PopisFunkce kFunkce[] = {
    {"IIF", Uzel::Fce::Iif, 3},
    {"FORMATFLOAT", Uzel::Fce::FormatFloat, 2},
    {"FORMAT", Uzel::Fce::Format, 2},
    {"FORMATDATETIME", Uzel::Fce::FormatDateTime, 2},
    {"COPY", Uzel::Fce::Copy, 3},
    {"POS", Uzel::Fce::Pos, 2},
    {"LENGTH", Uzel::Fce::Length, 1},
    {"UPPERCASE", Uzel::Fce::UpperCase, 1},
    {"ANSIUPPERCASE", Uzel::Fce::UpperCase, 1},
    {"LOWERCASE", Uzel::Fce::LowerCase, 1},
    {"ANSILOWERCASE", Uzel::Fce::LowerCase, 1},
    {"TRIM", Uzel::Fce::Trim, 1},
    {"ROUND", Uzel::Fce::Round, 1},
    {"TRUNC", Uzel::Fce::Trunc, 1},
    {"INT", Uzel::Fce::Int, 1},
    {"FRAC", Uzel::Fce::Frac, 1},
    {"ABS", Uzel::Fce::Abs, 1},
    {"STRTOFLOAT", Uzel::Fce::StrToFloat, 1},
    {"STRTOINT", Uzel::Fce::StrToInt, 1},
    {"INTTOSTR", Uzel::Fce::IntToStr, 1},
    {"FLOATTOSTR", Uzel::Fce::FloatToStr, 1},
    {"DATETOSTR", Uzel::Fce::DateToStr, 1},
    {"STRTODATE", Uzel::Fce::StrToDate, 1},
};

// volani checks these names before kFunkce and sends them to agregace, which takes one expression
// and an optional band name instead of a fixed count.
constexpr const char* kAgregace[] = {"SUM", "COUNT", "MIN", "MAX", "AVG"};

// Holds one token of lookahead in tok_. Each parse method starts with tok_ on its first token and
// returns with tok_ on the first token after what it read. Each next token is lexed from the end
// of the current one.
class Prekladac {
 public:
  // Keeps only a reference to the text, so the text must outlive the parser; PrelozStrom uses it
  // for a single call only.
  explicit Prekladac(const QString& text) : t_(text) {}

  // dalsi(0) reads the first token; a blank text yields Konec at once. After retez(0), any
  // leftover token is an error, e.g. "1 2" stops at "2" and reports it as unexpected.
  Ptr preloz() {
    dalsi(0);
    if (tok_.druh == T::Konec) chyba(QStringLiteral("Prázdný výraz"), 0);
    Ptr koren = retez(0);
    if (tok_.druh != T::Konec) nicNecekane();
    return koren;
  }

 private:
  const QString& t_;
  Token tok_;
  // Whether a comma separates arguments here: "1,5" is a number only outside argument lists.
  std::vector<bool> carkaOddeluje_;
  // Counts the open parentheses, calls, lists and unary operators on the current path; vnor raises
  // it, while zavri and unarni lower it again.
  int vnoreni_ = 0;

  [[noreturn]] void chyba(const QString& co, qsizetype pozice) const { chybaVe(t_, co, pozice); }

  // Slices the original text, so a number or text is quoted as the user wrote it, not as its
  // parsed value.
  QString textTokenu() const { return t_.mid(tok_.zacatek, tok_.konec - tok_.zacatek); }

  [[noreturn]] void nicNecekane() const {
    // At the end of the text the message says the expression ends too early, e.g. for "1 +".
    if (tok_.druh == T::Konec) chyba(QStringLiteral("Výraz předčasně končí"), tok_.zacatek);
    chyba(QStringLiteral("Neočekávaný symbol %1").arg(citace(textTokenu())), tok_.zacatek);
  }

  // Keywords are ordinary Nazev tokens to the lexer; they are told apart here without regard to
  // case, so "AND" and "And" both match.
  bool jeSlovo(const char* slovo) const {
    return tok_.druh == T::Nazev &&
           tok_.text.compare(QLatin1String(slovo), Qt::CaseInsensitive) == 0;
  }

  // Used where a value or a band name is expected, to refuse an operator word there. true and
  // false are not in the list because they are values.
  static bool jeKlicoveSlovo(const QString& s) {
    for (const char* k : {"and", "or", "xor", "not", "div", "mod"})
      if (s.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
    return false;
  }

  void dalsi() { dalsi(tok_.konec); }
  void dalsi(qsizetype odkud) { tok_ = lexuj(odkud); }

  // The count goes up before descending, and an error points at the token that would open the
  // level past the limit.
  void vnor() {
    if (++vnoreni_ > kNejvetsiVnoreni)
      chyba(QStringLiteral("Výraz je vnořený příliš hluboko (nejvýš %1 úrovní)")
                .arg(kNejvetsiVnoreni),
            tok_.zacatek);
  }

  // Only checks the token; it does not consume it.
  void ocekavej(T druh, const char* znak) {
    if (tok_.druh != druh)
      chyba(QStringLiteral("Chybí „%1“").arg(QLatin1String(znak)), tok_.zacatek);
  }

  // The flag is pushed before dalsi so that the first token inside the bracket is already lexed
  // under the new comma rule.
  void otevri(bool carkaOddeluje) {
    vnor();
    carkaOddeluje_.push_back(carkaOddeluje);
    dalsi();
  }

  // Pops before dalsi so the token after the closing bracket is lexed under the enclosing comma
  // rule again.
  void zavri(T druh, const char* znak) {
    ocekavej(druh, znak);
    carkaOddeluje_.pop_back();
    --vnoreni_;
    dalsi();
  }
  // Whether "1,5" is a number here: only where a comma separates no arguments.
  Token lexuj(qsizetype p) const {
    // With an empty stack (top level) a comma is decimal, so "1,5" alone is the number 1.5.
    return CtiToken(t_, p, carkaOddeluje_.empty() || !carkaOddeluje_.back());
  }

  // Returns nothing for a token that is no operator of this level; that ends the loop in retez.
  // Level 5 has no binary operators.
  std::optional<Uzel::Op> operatorUrovne(int uroven) const {
    const Token& k = tok_;
    switch (uroven) {
      case 0:
        if (jeSlovo("or")) return Uzel::Op::Nebo;
        if (jeSlovo("xor")) return Uzel::Op::Xor;
        break;
      case 1:
        if (jeSlovo("and")) return Uzel::Op::A;
        break;
      case 2:
        switch (k.druh) {
          case T::Rovno:
            return Uzel::Op::Rovno;
          case T::Ruzne:
            return Uzel::Op::Ruzne;
          case T::Mensi:
            return Uzel::Op::Mensi;
          case T::Vetsi:
            return Uzel::Op::Vetsi;
          case T::MensiRovno:
            return Uzel::Op::MensiRovno;
          case T::VetsiRovno:
            return Uzel::Op::VetsiRovno;
          default:
            break;
        }
        break;
      case 3:
        if (k.druh == T::Plus) return Uzel::Op::Plus;
        if (k.druh == T::Minus) return Uzel::Op::Minus;
        break;
      case 4:
        if (k.druh == T::Krat) return Uzel::Op::Krat;
        if (k.druh == T::Lomeno) return Uzel::Op::Deleno;
        if (jeSlovo("div")) return Uzel::Op::Div;
        if (jeSlovo("mod")) return Uzel::Op::Mod;
        break;
      default:
        break;
    }
    return std::nullopt;
  }

  // Levels from the loosest: or xor; and; comparisons; + -; * / div mod.
  Ptr retez(int uroven) {
    // Level 5 is below every binary operator, so unary operators bind tighter than all of them:
    // "not a and b" is (not a) and b.
    if (uroven == 5) return unarni();
    Ptr prvni = retez(uroven + 1);
    // Created only when an operator appears, so an operand without operators is returned as it is,
    // not wrapped in a one-child Retez.
    std::shared_ptr<Uzel> r;
    // All operators of one level go into one flat node, evaluated left to right: "1 - 2 - 3" gives
    // three children and two Minus operators, (1 - 2) - 3 = -4.
    while (auto op = operatorUrovne(uroven)) {
      if (!r) {
        r = std::make_shared<Uzel>();
        r->druh = Uzel::Druh::Retez;
        r->pozice = prvni->pozice;
        r->deti.push_back(prvni);
      }
      r->operatory.push_back(*op);
      // Kept so that a fault in applying this operator is reported at the operator, not at the
      // first operand.
      r->poziceOperatoru.push_back(tok_.zacatek);
      dalsi();
      r->deti.push_back(retez(uroven + 1));
    }
    if (r) return r;
    return prvni;
  }

  // Recurses so that "- - 1" and "not not x" nest. Each unary level counts toward kNejvetsiVnoreni
  // until its operand is parsed.
  Ptr unarni() {
    Uzel::Druh druh;
    if (tok_.druh == T::Minus)
      druh = Uzel::Druh::Zaporne;
    else if (tok_.druh == T::Plus)
      druh = Uzel::Druh::Kladne;
    else if (jeSlovo("not"))
      druh = Uzel::Druh::Negace;
    else
      return primarni();
    auto u = std::make_shared<Uzel>();
    u->druh = druh;
    // The position is taken before dalsi, so the node and any depth error point at the operator
    // itself.
    u->pozice = tok_.zacatek;
    vnor();
    dalsi();
    u->deti.push_back(unarni());
    --vnoreni_;
    return u;
  }

  static Ptr konstanta(QVariant hodnota, qsizetype pozice) {
    auto u = std::make_shared<Uzel>();
    u->hodnota = std::move(hodnota);
    u->pozice = pozice;
    return u;
  }

  Ptr primarni() {
    const qsizetype pozice = tok_.zacatek;
    switch (tok_.druh) {
      case T::Cislo:
      case T::Text: {
        Ptr u = konstanta(tok_.hodnota, pozice);
        dalsi();
        return u;
      }
      case T::LZ: {
        // Inside parentheses the comma is decimal again, even within an argument list:
        // ROUND((1,5)) has one argument, 1.5, while ROUND(1,5) has two and fails the count.
        otevri(false);
        Ptr u = retez(0);
        zavri(T::PZ, ")");
        return u;
      }
      // "<>" and "<=" are lexed as one token but also begin with "<". nazevVZobacich rescans the
      // raw text from that "<", so these cases come here as well.
      case T::Mensi:
      case T::MensiRovno:
      case T::Ruzne:
        return nazevVZobacich();
      case T::Nazev:
        break;
      case T::LH:
        // A bracket list is accepted only by volani, as Format's second argument; anywhere else it
        // ends up here.
        chyba(QStringLiteral("Seznam v hranatých závorkách smí být jen argumentem funkce Format"),
              pozice);
      default:
        nicNecekane();
    }
    if (jeSlovo("true") || jeSlovo("false")) {
      Ptr u = konstanta(jeSlovo("true"), pozice);
      dalsi();
      return u;
    }
    // A keyword where a value should start, as in "and 1" or "1 + or", is refused here.
    if (jeKlicoveSlovo(tok_.text))
      chyba(QStringLiteral("Před %1 chybí hodnota").arg(citace(tok_.text)), pozice);
    const QString jmeno = tok_.text;
    // A lookahead that leaves tok_ unchanged: a "(" right after the name makes this a call.
    const Token za = lexuj(tok_.konec);
    if (za.druh == T::LZ) return volani();
    auto u = std::make_shared<Uzel>();
    u->pozice = pozice;
    // The two dalsi calls skip the name and the dot. The field may be a plain name or a "quoted"
    // one; a quoted token's text has no quotes.
    if (za.druh == T::Tecka) {
      dalsi();
      dalsi();
      if (tok_.druh != T::Uvozovky && tok_.druh != T::Nazev)
        chyba(QStringLiteral("Za %1 chybí název pole").arg(citace(jmeno + u'.')), tok_.zacatek);
      u->druh = Uzel::Druh::Pole;
      u->jmeno = jmeno;
      u->jmeno2 = tok_.text;
    } else {
      u->druh = Uzel::Druh::Nazev;
      u->jmeno = jmeno;
    }
    dalsi();
    return u;
  }

  // <Name> or <Dataset."Field">; the name runs to ">" and may hold spaces.
  Ptr nazevVZobacich() {
    const qsizetype pozice = tok_.zacatek;
    const qsizetype n = t_.size();
    qsizetype j = pozice + 1;
    while (j < n && t_.at(j) != u'>' && !(t_.at(j) == u'.' && j + 1 < n && t_.at(j + 1) == u'"'))
      ++j;
    // Neither ">" nor '."' was found before the end of the text.
    if (j >= n) chyba(QStringLiteral("Chybí „>“"), pozice);
    auto u = std::make_shared<Uzel>();
    u->pozice = pozice;
    u->jmeno = t_.mid(pozice + 1, j - pozice - 1).trimmed();
    if (t_.at(j) == u'.') {
      const qsizetype konec = t_.indexOf(u'"', j + 2);
      if (konec < 0) chyba(QStringLiteral("Chybí uzavírací „\"“"), j + 1);
      u->druh = Uzel::Druh::Pole;
      u->jmeno2 = t_.mid(j + 2, konec - j - 2);
      j = konec + 1;
      while (j < n && t_.at(j).isSpace()) ++j;
      if (j >= n || t_.at(j) != u'>') chyba(QStringLiteral("Chybí „>“"), j);
    } else {
      u->druh = Uzel::Druh::Nazev;
    }
    if (u->jmeno.isEmpty()) chyba(QStringLiteral("Chybí název mezi „<“ a „>“"), pozice);
    // Lexing resumes after the ">", so the tokens "<", "<>" or "<=" that brought control here are
    // simply left behind.
    dalsi(j + 1);
    return u;
  }

  // The name is upper-cased once; aggregates are checked first, then the function table, and an
  // unknown name is an error at the name.
  Ptr volani() {
    const qsizetype pozice = tok_.zacatek;
    const QString jmeno = tok_.text;
    const QString velke = jmeno.toUpper();
    for (const char* a : kAgregace)
      if (velke == QLatin1String(a)) return agregace(velke);
    const PopisFunkce* popis = nullptr;
    for (const PopisFunkce& f : kFunkce)
      if (velke == QLatin1String(f.jmeno)) popis = &f;
    if (!popis) chyba(QStringLiteral("Neznámá funkce %1").arg(citace(jmeno)), pozice);

    auto u = std::make_shared<Uzel>();
    u->druh = Uzel::Druh::Funkce;
    u->pozice = pozice;
    u->funkce = popis->fce;
    u->jmeno = jmeno;
    dalsi();  // the name
    otevri(true);
    // Empty parentheses leave zero arguments, so the count check reports "ne 0".
    if (tok_.druh != T::PZ) {
      for (;;) {
        // Only Format's second argument may be a bracket list; a "[" anywhere else reaches
        // primarni's error.
        if (popis->fce == Uzel::Fce::Format && u->deti.size() == 1 && tok_.druh == T::LH)
          u->deti.push_back(seznam());
        else
          u->deti.push_back(retez(0));
        if (tok_.druh != T::Carka) break;
        dalsi();
      }
    }
    // A missing ")" is reported at the token found there, before any check of the argument count.
    ocekavej(T::PZ, ")");
    if (int(u->deti.size()) != popis->argumentu)
      chyba(QStringLiteral("Počet argumentů funkce %1 má být %2, ne %3")
                .arg(citace(jmeno), QString::number(popis->argumentu),
                     QString::number(u->deti.size())),
            pozice);
    zavri(T::PZ, ")");
    return u;
  }

  // Commas separate items here; "[]" gives a list with no items.
  Ptr seznam() {
    auto u = std::make_shared<Uzel>();
    u->druh = Uzel::Druh::Seznam;
    u->pozice = tok_.zacatek;
    otevri(true);
    if (tok_.druh != T::PH) {
      for (;;) {
        u->deti.push_back(retez(0));
        if (tok_.druh != T::Carka) break;
        dalsi();
      }
    }
    zavri(T::PH, "]");
    return u;
  }

  // SUM(expr[, Band]), likewise COUNT, MIN, MAX, AVG; COUNT(Band) counts the band's rows.
  Ptr agregace(const QString& velke) {
    auto u = std::make_shared<Uzel>();
    u->druh = Uzel::Druh::Agregace;
    u->pozice = tok_.zacatek;
    u->jmeno = velke;
    dalsi();  // the name
    otevri(true);
    if (tok_.druh == T::PZ)
      chyba(QStringLiteral("Funkci %1 chybí argument").arg(citace(velke)), tok_.zacatek);
    // A lone plain name directly followed by ")" in COUNT is taken as a band, never as a variable.
    // Its argument becomes the constant 1, with "1" as its text.
    const bool jenPasmo = velke == QLatin1String("COUNT") && tok_.druh == T::Nazev &&
                          !jeKlicoveSlovo(tok_.text) && lexuj(tok_.konec).druh == T::PZ;
    if (jenPasmo) {
      u->jmeno2 = tok_.text;
      u->argument = Uzel::zUzlu(QStringLiteral("1"), konstanta(qlonglong(1), 0));
      dalsi();
    } else {
      const qsizetype zacatek = tok_.zacatek;
      Ptr arg = retez(0);
      // The argument's text is the raw source from its first token to the comma or ")" after it,
      // trimmed: in SUM( <Cena> * 2 , Detail) it is "<Cena> * 2".
      u->argument = Uzel::zUzlu(t_.mid(zacatek, tok_.zacatek - zacatek).trimmed(), arg);
      if (tok_.druh == T::Carka) {
        dalsi();
        // The band must be a plain name that is not a keyword; a "quoted" name is refused.
        if (tok_.druh != T::Nazev || jeKlicoveSlovo(tok_.text))
          chyba(QStringLiteral("Druhým argumentem funkce %1 má být název pásma").arg(citace(velke)),
                tok_.zacatek);
        u->jmeno2 = tok_.text;
        dalsi();
      }
    }
    zavri(T::PZ, ")");
    return u;
  }
};

}  // namespace

// The temporary parser lives until preloz returns; the tree keeps its own QString copies of names
// and texts.
Ptr PrelozStrom(const QString& text) { return Prekladac(text).preloz(); }

}  // namespace report::jazyk
