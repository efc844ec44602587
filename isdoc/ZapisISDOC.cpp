#include "isdoc/ZapisISDOC.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamWriter>
#include <cmath>
#include <optional>
#include <vector>

#include "common/Castka.h"
#include "common/Format.h"
#include "common/Pomocne.h"
#include "db/DataSet.h"
#include "invoices/KurzyCnb.h"
#include "invoices/Penize.h"
#include "invoices/PrenesenaDan.h"
#include "settings/Nastaveni.h"

namespace isdoc {

namespace {

// Chosen once for Tarvion's invoices; changing it would change every invoice's UUID.
const QUuid kJmennyProstor(QStringLiteral("5cf9d1a8-0c71-46a8-956a-e8f77fc4b477"));

// A text as XML 1.0 can hold it: no control characters (as the database stores texts), no
// unpaired surrogate and no U+FFFE / U+FFFF, which a parser would refuse.
QString cisty(const QString& text) {
  const QString bez = BezRidicichZnaku(text);
  QString vysledek;
  vysledek.reserve(bez.size());
  for (qsizetype i = 0; i < bez.size(); ++i) {
    const QChar c = bez[i];
    if (c.isHighSurrogate() && i + 1 < bez.size() && bez[i + 1].isLowSurrogate()) {
      vysledek += c;
      vysledek += bez[++i];
    } else if (!c.isSurrogate() && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF) {
      vysledek += c;
    }
  }
  return vysledek.trimmed();
}

// xs:decimal to the ten-thousandth, at least two places: "1234.50", "0.1235", never "-0.00".
QString castka(double hodnota) {
  double h = db::naDesetitisiciny(hodnota);
  if (h == 0) h = 0;
  QString t = QString::number(h, 'f', 4);
  if (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('0'))) t.chop(1);
  return t;
}

QString mnozstvi(double hodnota) {
  QString t = QString::number(hodnota == 0 ? 0.0 : hodnota, 'f', 6);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t;
}

QString datum(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString spoj(const QString& a, const QString& b, const QString& oddelovac) {
  const QString x = cisty(a), y = cisty(b);
  if (x.isEmpty()) return y;
  if (y.isEmpty()) return x;
  return x + oddelovac + y;
}

bool jeCZK(const QString& mena) {
  const QString m = mena.trimmed();
  return m.compare(QLatin1String("CZK"), Qt::CaseInsensitive) == 0 ||
         m.compare(QStringLiteral("Kč"), Qt::CaseInsensitive) == 0;
}

// ISO 3166 code and name of the country typed as free text; an empty one is the Czech
// Republic, a name the program does not know keeps its text with an empty code.
std::pair<QString, QString> zeme(const QString& stat) {
  const QString s = cisty(stat);
  if (s.isEmpty()) return {QStringLiteral("CZ"), QStringLiteral("Česká republika")};
  static const struct {
    const char* kod;
    const char* nazev;
    const char* jmena;
  } znama[] = {
      {"CZ", "Česká republika", "cz|cze|čr|česko|česká republika|czech republic|czechia"},
      {"SK", "Slovenská republika", "sk|svk|sr|slovensko|slovenská republika|slovakia"},
      {"DE", "Německo", "de|deu|německo|spolková republika německo|germany|deutschland"},
      {"AT", "Rakousko", "at|aut|rakousko|austria|österreich"},
      {"PL", "Polsko", "pl|pol|polsko|poland|polska"},
  };
  const QString klic = s.toCaseFolded();
  for (const auto& z : znama) {
    const QStringList jmena = QString::fromUtf8(z.jmena).split(QLatin1Char('|'));
    if (jmena.contains(klic))
      return {QLatin1String(z.kod), s.size() <= 3 ? QString::fromUtf8(z.nazev) : s};
  }
  static const QRegularExpression kod(QStringLiteral("^[A-Za-z]{2}$"));
  if (kod.match(s).hasMatch()) return {s.toUpper(), s.toUpper()};
  return {QString(), s};
}

// The account number ("[prefix-]number") and bank code a Czech IBAN holds; empty when the
// IBAN is not a Czech one.
std::pair<QString, QString> ucetZIBAN(const QString& iban) {
  const QString t = cisty(iban).remove(QLatin1Char(' ')).toUpper();
  static const QRegularExpression cesky(QStringLiteral("^CZ\\d{22}$"));
  if (!cesky.match(t).hasMatch()) return {};
  auto bezNul = [](QString c) {
    while (c.startsWith(QLatin1Char('0'))) c.remove(0, 1);
    return c;
  };
  const QString predcisli = bezNul(t.mid(8, 6));
  const QString cislo = bezNul(t.mid(14, 10));
  if (cislo.isEmpty()) return {};
  return {predcisli.isEmpty() ? cislo : predcisli + QLatin1Char('-') + cislo, t.mid(4, 4)};
}

struct Strana {
  QString kod;  // the supplier's own code of the customer
  QString ic;
  QString nazev;
  QString ulice;
  QString cislo;
  QString mesto;
  QString psc;
  QString stat;
  QString dic;
  QString registrace;
  QString osoba;
  QString telefon;
  QString email;
};

// "Dlouhá 12/3" -> "Dlouhá", "12/3": the last word is the house number when it starts with a
// digit and something stands before it.
std::pair<QString, QString> uliceACislo(const QString& text) {
  const QString t = cisty(text);
  const qsizetype mezera = t.lastIndexOf(QLatin1Char(' '));
  if (mezera > 0 && mezera + 1 < t.size() && t[mezera + 1].isDigit())
    return {t.left(mezera).trimmed(), t.mid(mezera + 1)};
  return {t, QString()};
}

class Zapisovac {
 public:
  explicit Zapisovac(QByteArray* cil) : w_(cil) {}

  void zacni(const char* jmeno) { w_.writeStartElement(QLatin1String(jmeno)); }
  void konec() { w_.writeEndElement(); }
  void prvek(const char* jmeno, const QString& text) {
    w_.writeTextElement(QLatin1String(jmeno), text);
  }
  void text(const char* jmeno, const QString& text) { prvek(jmeno, cisty(text)); }
  void neprazdny(const char* jmeno, const QString& text) {
    const QString t = cisty(text);
    if (!t.isEmpty()) prvek(jmeno, t);
  }
  void penize(const char* jmeno, double hodnota) { prvek(jmeno, castka(hodnota)); }
  void ano(const char* jmeno, bool hodnota) {
    prvek(jmeno, hodnota ? QStringLiteral("true") : QStringLiteral("false"));
  }
  QXmlStreamWriter& w() { return w_; }

  void strana(const char* element, const Strana& s) {
    zacni(element);
    zacni("Party");
    zacni("PartyIdentification");
    neprazdny("UserID", s.kod);
    // The schema requires the IČO's element even of a party that has none.
    text("ID", s.ic);
    konec();
    zacni("PartyName");
    text("Name", s.nazev);
    konec();
    zacni("PostalAddress");
    text("StreetName", s.ulice);
    text("BuildingNumber", s.cislo);
    text("CityName", s.mesto);
    text("PostalZone", s.psc);
    const auto [kod, nazev] = zeme(s.stat);
    zacni("Country");
    prvek("IdentificationCode", kod);
    prvek("Name", nazev);
    konec();
    konec();
    if (!cisty(s.dic).isEmpty()) {
      zacni("PartyTaxScheme");
      text("CompanyID", s.dic);
      prvek("TaxScheme", QStringLiteral("VAT"));
      konec();
    }
    if (!cisty(s.registrace).isEmpty()) {
      zacni("RegisterIdentification");
      text("Preformatted", s.registrace);
      konec();
    }
    if (!(cisty(s.osoba) + cisty(s.telefon) + cisty(s.email)).isEmpty()) {
      zacni("Contact");
      neprazdny("Name", s.osoba);
      neprazdny("Telephone", s.telefon);
      neprazdny("ElectronicMail", s.email);
      konec();
    }
    konec();
    konec();
  }

 private:
  QXmlStreamWriter w_;
};

void odmitni(const Faktura& f, const QString& proc) {
  throw ChybaExportu(QStringLiteral("Fakturu %1 nelze uložit ve formátu ISDOC: %2")
                         .arg(UryvekVstupu(cisty(f.cislo)), proc));
}

void kontrolujCastku(const Faktura& f, double hodnota) {
  if (!db::jePlatnaCastka(hodnota))
    odmitni(f, QStringLiteral("obsahuje částku mimo rozsah, se kterým program počítá přesně."));
}

// The amounts of one line in koruny: as stored for an invoice in koruny, converted by the
// invoice's rate for one in a foreign currency.
struct RadekVKorunach {
  double zaklad = 0;
  double dph = 0;
  double celkem = 0;
  double cenaMJ = 0;
};

// Everything the document states beyond the stored columns, checked before anything is
// written. The plain figures are in koruny; for a foreign currency the stored ones (in that
// currency) are the *Curr elements.
struct Vypocet {
  SouhrnDPH souhrn;  // in the invoice's currency
  double zaokrouhleni = 0;
  double kUhrade = 0;

  bool cizi = false;  // a foreign currency, with a rate
  QString kodMeny;    // its ISO 4217 code
  KurzMeny kurz;
  SouhrnDPH souhrnKc;  // SouhrnDPHVKorunach: what a tax document states in koruny
  double castkaKc = 0;
  double uhradaKc = 0;
  double zaokrouhleniKc = 0;
  double kUhradeKc = 0;
  std::vector<RadekVKorunach> radkyKc;  // one per item
};

// The amount in koruny by the invoice's rate; the invoice is refused when it is out of range.
double naKoruny(const Faktura& f, const KurzMeny& kurz, double castkaVeMene) {
  const std::optional<Castka> c = Castka::zHodnoty(castkaVeMene);
  const Castka kc = c ? PrepocetNaKoruny(*c, kurz) : Castka::zDesetitisicin(0);
  if (!c || !kc.jePlatna())
    odmitni(f, QStringLiteral("obsahuje částku mimo rozsah, se kterým program počítá přesně."));
  return kc.hodnota();
}

// The currency: none for koruny; else checked to be a code ISDOC takes, with a usable rate.
void urciMenu(const Faktura& f, const TNastaveni& n, Vypocet& v) {
  QString mena = cisty(f.mena);
  // An invoice whose currency was cleared is in the program's one.
  if (mena.isEmpty()) mena = cisty(n.VychoziMena);
  if (mena.isEmpty()) odmitni(f, QStringLiteral("nemá vyplněnou měnu."));
  if (jeCZK(mena)) return;
  const QString uryvek = UryvekVstupu(mena, 10);
  static const QRegularExpression kod(QStringLiteral("^[A-Za-z]{3}$"));
  if (!kod.match(mena).hasMatch())
    odmitni(f, QStringLiteral("je v měně %1. ISDOC uvádí měnu třípísmenným kódem (například "
                              "EUR); opravte měnu na faktuře.")
                   .arg(uryvek));
  if (f.kurz <= 0 || !db::jePlatnaCastka(f.kurz))
    odmitni(f, QStringLiteral("je v měně %1. Na faktuře chybí kurz: doklad v cizí měně musí "
                              "v ISDOC uvádět částky v cizí měně i v korunách a kurz, kterým "
                              "se přepočítaly. Doplňte na fakturu kurz ČNB a fakturu uložte.")
                   .arg(uryvek));
  if (f.kurzMnozstvi <= 0)
    odmitni(f, QStringLiteral("je v měně %1 a kurz na faktuře platí pro %2 jednotek měny. "
                              "Opravte na faktuře kurz ČNB.")
                   .arg(uryvek)
                   .arg(f.kurzMnozstvi));
  v.cizi = true;
  v.kodMeny = mena.toUpper();
  v.kurz.kod = v.kodMeny;
  v.kurz.mnozstvi = f.kurzMnozstvi;
  v.kurz.kurz = *Castka::zHodnoty(f.kurz);
}

// Reverse charge needs what the document states instead of the VAT, and carries no VAT.
void kontrolujPrenesenou(const Faktura& f) {
  if (!f.prenesenaDan) return;
  if (TextZakonaPrenesene(f.zakonPrenesene).isEmpty())
    odmitni(f, QStringLiteral("je v režimu přenesení daňové povinnosti, ale nemá vyplněný jeho "
                              "zákonný důvod. Zvolte ho na faktuře a fakturu uložte."));
  if (cisty(f.dic).isEmpty())
    odmitni(f, QStringLiteral("je v režimu přenesení daňové povinnosti, ale odběratel nemá "
                              "vyplněné DIČ. Doplňte ho na faktuře a fakturu uložte."));
  for (const Polozka& p : f.polozky)
    if (!p.castky.pouzeText && p.castky.dph != 0)
      odmitni(f, QStringLiteral("je v režimu přenesení daňové povinnosti, ale položka „%1“ má "
                                "DPH. Daň odvede zákazník: otevřete fakturu v programu a uložte "
                                "ji, aby se DPH položek přepočítala.")
                     .arg(UryvekVstupu(cisty(p.oznaceni))));
}

Vypocet spocitej(const Faktura& f, const TNastaveni& n) {
  Vypocet v;
  urciMenu(f, n, v);
  if (!f.datumVystaveni.isValid()) odmitni(f, QStringLiteral("nemá vyplněné datum vystavení."));
  if (f.jeOprava() && cisty(f.cisloOpravovane).isEmpty() && cisty(f.cisloPuvodni).isEmpty())
    odmitni(f, QStringLiteral("je opravný daňový doklad, ale není známo číslo faktury, kterou "
                              "opravuje."));
  // The law requires the reason on a corrective document; the header refuses a blank one.
  if (f.jeOprava() && cisty(f.duvodOpravy).isEmpty())
    odmitni(f, QStringLiteral("je opravný daňový doklad bez důvodu opravy. Doplňte důvod na "
                              "doklad a doklad uložte."));

  std::vector<CastkyPolozky> castky;
  castky.reserve(f.polozky.size());
  for (const Polozka& p : f.polozky) {
    if (p.castky.pouzeText) {
      castky.push_back(p.castky);
      continue;
    }
    if (!std::isfinite(p.pocet) || std::fabs(p.pocet) > db::kNejvetsiCastka)
      odmitni(f, QStringLiteral("obsahuje položku s počtem jednotek mimo rozsah."));
    for (double c : {p.cenaMJ, p.castky.zaklad, p.castky.dph, p.castky.celkem})
      kontrolujCastku(f, c);
    if (!n.Platce && p.castky.dph != 0)
      odmitni(
          f, QStringLiteral("položka „%1“ má DPH, ale v nastavení programu není zaškrtnuto „Plátce "
                            "DPH“. Faktura neplátce DPH neuvádí. Je-li faktura z doby, kdy jste "
                            "plátcem byli, zaškrtněte před exportem „Plátce DPH“.")
                 .arg(UryvekVstupu(cisty(p.oznaceni))));
    castky.push_back(p.castky);
  }
  kontrolujCastku(f, f.castka);
  kontrolujCastku(f, f.uhrada);
  kontrolujPrenesenou(f);

  v.souhrn = SpocitejSouhrnDPH(castky, n.Platce);
  for (double c : {v.souhrn.zaklad, v.souhrn.dph, v.souhrn.celkem}) kontrolujCastku(f, c);
  v.zaokrouhleni = db::naDesetitisiciny(f.castka - v.souhrn.celkem);
  // Rounding to whole units moves the total by half a unit at most; more means the stored
  // total was not counted from these items, and the document would contradict itself.
  if (std::fabs(v.zaokrouhleni) > 0.5)
    odmitni(f, QStringLiteral("částka faktury %1 neodpovídá součtu položek %2. Otevřete fakturu "
                              "v programu a uložte ji, aby se částka přepočítala.")
                   .arg(castka(f.castka), castka(v.souhrn.celkem)));
  v.kUhrade = db::naDesetitisiciny(f.castka - f.uhrada);
  kontrolujCastku(f, v.kUhrade);

  v.radkyKc.reserve(f.polozky.size());
  if (!v.cizi) {
    for (const Polozka& p : f.polozky)
      v.radkyKc.push_back({p.castky.zaklad, p.castky.dph, p.castky.celkem, p.cenaMJ});
    return v;
  }
  // Each amount converted once; a line's total in koruny is its base and VAT in koruny, so
  // the line adds up as it does in the currency.
  for (const Polozka& p : f.polozky) {
    RadekVKorunach r;
    if (!p.castky.pouzeText) {
      r.zaklad = naKoruny(f, v.kurz, p.castky.zaklad);
      r.dph = naKoruny(f, v.kurz, p.castky.dph);
      r.celkem = (Castka::zHodnoty(r.zaklad).value() + Castka::zHodnoty(r.dph).value()).hodnota();
      r.cenaMJ = naKoruny(f, v.kurz, p.cenaMJ);
    }
    v.radkyKc.push_back(r);
  }
  // The summary in koruny is the one the printed tax document states, never converted
  // another way.
  v.souhrnKc = SouhrnDPHVKorunach(v.souhrn, v.kurz);
  for (const RadekSouhrnuDPH& r : v.souhrnKc.sazby)
    for (double c : {r.zaklad, r.dph, r.celkem}) kontrolujCastku(f, c);
  for (double c : {v.souhrnKc.zaklad, v.souhrnKc.dph, v.souhrnKc.celkem}) kontrolujCastku(f, c);
  const Castka castkaKc = Castka::zHodnoty(naKoruny(f, v.kurz, f.castka)).value();
  const Castka uhradaKc = Castka::zHodnoty(naKoruny(f, v.kurz, f.uhrada)).value();
  v.castkaKc = castkaKc.hodnota();
  v.uhradaKc = uhradaKc.hodnota();
  // What the converted total differs from the koruna summary by: the rounding of the total
  // and of the conversion, so that the koruna figures add up as those in the currency do.
  v.zaokrouhleniKc = (castkaKc - Castka::zHodnoty(v.souhrnKc.celkem).value()).hodnota();
  v.kUhradeKc = (castkaKc - uhradaKc).hodnota();
  return v;
}

// The money element in koruny, preceded (or followed, as the schema orders it) by the same
// in the foreign currency when there is one.
void penize(Zapisovac& z, const Vypocet& v, const char* jmeno, double kc, double veMene,
            bool meneNejdriv = true) {
  const QByteArray curr = QByteArray(jmeno) + "Curr";
  if (v.cizi && meneNejdriv) z.penize(curr.constData(), veMene);
  z.penize(jmeno, kc);
  if (v.cizi && !meneNejdriv) z.penize(curr.constData(), veMene);
}

void zapisRadek(Zapisovac& z, int poradi, const Polozka& p, const RadekVKorunach& kc,
                const Faktura& f, const Vypocet& v, bool platce) {
  z.zacni("InvoiceLine");
  z.prvek("ID", QString::number(poradi));
  const CastkyPolozky& c = p.castky;
  const bool text = c.pouzeText;
  if (!text) {
    z.w().writeStartElement(QStringLiteral("InvoicedQuantity"));
    const QString jednotka = cisty(p.jednotka);
    if (!jednotka.isEmpty()) z.w().writeAttribute(QStringLiteral("unitCode"), jednotka);
    z.w().writeCharacters(mnozstvi(p.pocet));
    z.konec();
  }
  const int sazba = text || !platce ? 0 : c.sazba;
  penize(z, v, "LineExtensionAmount", text ? 0 : kc.zaklad, text ? 0 : c.zaklad);
  penize(z, v, "LineExtensionAmountTaxInclusive", text ? 0 : kc.celkem, text ? 0 : c.celkem);
  z.penize("LineExtensionTaxAmount", text ? 0 : kc.dph);
  z.penize("UnitPrice", text ? 0 : kc.cenaMJ);
  // Not stored: the unit price with the VAT of its rate; under reverse charge the customer
  // adds the VAT, so the price charged is the price without it.
  const int sazbaCeny = f.prenesenaDan ? 0 : sazba;
  z.penize("UnitPriceTaxInclusive",
           text ? 0 : Zaokrouhli(-4, kc.cenaMJ * (100.0 + sazbaCeny) / 100.0));
  z.zacni("ClassifiedTaxCategory");
  z.prvek("Percent", QString::number(sazba));
  // The program keeps an item's base and its VAT: the VAT is the one from the base.
  z.prvek("VATCalculationMethod", QStringLiteral("0"));
  z.ano("VATApplicable", platce && !text);
  // LocalReverseCharge is left out: its code of the supply (construction work, waste, ...)
  // is not recorded by the program, and a guessed one would be false.
  z.konec();
  // Why the line carries no VAT: the legal basis of reverse charge.
  if (f.prenesenaDan && !text) z.prvek("VATNote", TextZakonaPrenesene(f.zakonPrenesene));
  z.zacni("Item");
  z.text("Description", p.oznaceni);
  if (!cisty(p.kod).isEmpty()) {
    z.zacni("SellersItemIdentification");
    z.text("ID", p.kod);
    z.konec();
  }
  z.konec();
  z.konec();
}

}  // namespace

QUuid UUIDFaktury(const QString& icDodavatele, const QString& cislo) {
  QString ic = icDodavatele;
  ic.remove(QRegularExpression(QStringLiteral("\\s")));
  return QUuid::createUuidV5(kJmennyProstor, ic + QLatin1Char('\n') + cislo);
}

QString JmenoSouboru(const QString& cislo) {
  QString jmeno;
  for (const QChar c : cisty(cislo))
    jmeno += (c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c)) ? QChar(u'_') : c;
  while (jmeno.endsWith(QLatin1Char('.')) || jmeno.endsWith(QLatin1Char(' '))) jmeno.chop(1);
  if (jmeno.isEmpty()) jmeno = QStringLiteral("faktura");
  static const QRegularExpression zarizeni(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
  if (zarizeni.match(jmeno).hasMatch()) jmeno.prepend(QLatin1Char('_'));
  return jmeno + QStringLiteral(".isdoc");
}

QByteArray DokumentISDOC(const Faktura& f, const TNastaveni& n) {
  const Vypocet v = spocitej(f, n);
  const bool platce = n.Platce;

  // Into memory, then to the file in one write: a file device would take each of the
  // writer's many small pieces apart.
  QByteArray xml;
  xml.reserve(4096 + 1536 * qsizetype(f.polozky.size()));
  Zapisovac z(&xml);
  QXmlStreamWriter& w = z.w();
  w.setAutoFormatting(true);
  w.writeStartDocument();
  w.writeStartElement(QStringLiteral("Invoice"));
  w.writeDefaultNamespace(QStringLiteral("http://isdoc.cz/namespace/2013"));
  w.writeAttribute(QStringLiteral("version"), QStringLiteral("6.0.2"));

  // A negative total returns money: the document is a credit note, its amounts as stored. A
  // corrective document that adds to the original is a debit note.
  QString typ = f.castka < 0 ? QStringLiteral("2") : QStringLiteral("1");
  if (f.jeOprava()) typ = f.castka > 0 ? QStringLiteral("3") : QStringLiteral("2");
  z.prvek("DocumentType", typ);
  z.text("ID", f.cislo);
  z.prvek("UUID", UUIDFaktury(n.IC, f.cislo).toString(QUuid::WithoutBraces));
  const QString verze = CtiVerziProgramu();
  z.prvek("IssuingSystem", verze.isEmpty() ? QStringLiteral("Tarvion") : "Tarvion " + verze);
  z.prvek("IssueDate", datum(f.datumVystaveni));
  if (f.datumPlneni.isValid()) z.prvek("TaxPointDate", datum(f.datumPlneni));
  z.ano("VATApplicable", platce);
  // The program records no agreement to electronic invoices; the element is required.
  z.prvek("ElectronicPossibilityAgreementReference", QString());
  // What the document states beyond the comments: the reason of a correction, reverse
  // charge with its legal basis, and the date of the rate, which has no element of its own.
  QStringList radkyPoznamky;
  if (f.jeOprava()) radkyPoznamky << QStringLiteral("Důvod opravy: ") + cisty(f.duvodOpravy);
  if (f.prenesenaDan)
    radkyPoznamky << QStringLiteral("%1 (%2).")
                         .arg(kDanOdvedeZakaznik, TextZakonaPrenesene(f.zakonPrenesene));
  if (v.cizi) {
    QString kurz = QStringLiteral("Kurz ČNB %1 Kč za %2 %3")
                       .arg(v.kurz.kurz.text(), QString::number(v.kurz.mnozstvi), v.kodMeny);
    if (f.datumKurzu.isValid()) kurz += QStringLiteral(" ze dne ") + FormatDatum(f.datumKurzu);
    radkyPoznamky << kurz + QLatin1Char('.');
  }
  const QString komentare = spoj(f.komentar1, f.komentar2, QStringLiteral("\n"));
  if (!komentare.isEmpty()) radkyPoznamky << komentare;
  if (!radkyPoznamky.isEmpty()) z.prvek("Note", radkyPoznamky.join(QLatin1Char('\n')));
  z.prvek("LocalCurrencyCode", QStringLiteral("CZK"));
  if (v.cizi) {
    // Koruny for RefCurrRate units, as the CNB publishes the rate (15.873 for 100 JPY).
    z.prvek("ForeignCurrencyCode", v.kodMeny);
    z.penize("CurrRate", f.kurz);
    z.prvek("RefCurrRate", QString::number(v.kurz.mnozstvi));
  } else {
    z.prvek("CurrRate", QStringLiteral("1"));
    z.prvek("RefCurrRate", QStringLiteral("1"));
  }

  Strana dodavatel;
  dodavatel.ic = n.IC;
  dodavatel.nazev = spoj(n.NazevSubjektu, n.Nazev2, QStringLiteral(", "));
  dodavatel.ulice = n.Ulice;
  dodavatel.cislo = n.Cislo;
  dodavatel.mesto = n.Mesto;
  dodavatel.psc = n.PSC;
  dodavatel.stat = n.Stat;
  dodavatel.dic = n.DIC;
  dodavatel.registrace = n.Registrace;
  dodavatel.osoba = n.Osoba;
  dodavatel.telefon = cisty(n.Tel).isEmpty() ? n.Mobil : n.Tel;
  dodavatel.email = n.Email;
  z.strana("AccountingSupplierParty", dodavatel);

  Strana odberatel;
  odberatel.kod = f.kodOdberatele;
  odberatel.ic = f.ic;
  odberatel.nazev = spoj(f.nazev1, f.nazev2, QStringLiteral(", "));
  std::tie(odberatel.ulice, odberatel.cislo) = uliceACislo(f.uliceCislo);
  odberatel.mesto = f.mesto;
  odberatel.psc = f.psc;
  odberatel.stat = f.stat;
  odberatel.dic = f.dic;
  odberatel.osoba = f.odpovednaOsoba;
  z.strana("AccountingCustomerParty", odberatel);

  if (!cisty(f.objednavka).isEmpty()) {
    // One number serves both sides: the program keeps the customer's order number only.
    z.zacni("OrderReferences");
    z.zacni("OrderReference");
    z.text("SalesOrderID", f.objednavka);
    z.text("ExternalOrderID", f.objednavka);
    z.konec();
    z.konec();
  }

  if (f.jeOprava()) {
    // The corrected invoice: its number as copied, its date of issue and the UUID its own
    // export carries (from the number it has now); what is gone from the database is left out.
    const QString puvodni = cisty(f.cisloPuvodni);
    const QString cislo = cisty(f.cisloOpravovane).isEmpty() ? puvodni : cisty(f.cisloOpravovane);
    z.zacni("OriginalDocumentReferences");
    z.zacni("OriginalDocumentReference");
    z.prvek("ID", cislo);
    if (f.vystaveniPuvodni.isValid()) z.prvek("IssueDate", datum(f.vystaveniPuvodni));
    z.prvek("UUID", UUIDFaktury(n.IC, puvodni.isEmpty() ? f.cisloOpravovane : f.cisloPuvodni)
                        .toString(QUuid::WithoutBraces));
    z.konec();
    z.konec();
  }

  z.zacni("InvoiceLines");
  int poradi = 0;
  for (size_t i = 0; i < f.polozky.size(); ++i)
    zapisRadek(z, ++poradi, f.polozky[i], v.radkyKc[i], f, v, platce);
  if (f.polozky.empty()) {
    // The document needs a line; an invoice without items says so by a line of nothing.
    Polozka prazdna;
    prazdna.castky.pouzeText = true;
    zapisRadek(z, 1, prazdna, {}, f, v, platce);
  }
  z.konec();

  z.zacni("TaxTotal");
  std::vector<RadekSouhrnuDPH> sazby = v.souhrn.sazby;
  std::vector<RadekSouhrnuDPH> sazbyKc = v.cizi ? v.souhrnKc.sazby : v.souhrn.sazby;
  if (sazby.empty()) {
    sazby.push_back({});
    sazbyKc.push_back({});
  }
  for (size_t i = 0; i < sazby.size(); ++i) {
    const RadekSouhrnuDPH& s = sazby[i];
    const RadekSouhrnuDPH& kc = sazbyKc[i];
    z.zacni("TaxSubTotal");
    // Nothing was paid by taxed deposit documents: the whole of each rate is this invoice's.
    penize(z, v, "TaxableAmount", kc.zaklad, s.zaklad);
    penize(z, v, "TaxAmount", kc.dph, s.dph);
    penize(z, v, "TaxInclusiveAmount", kc.celkem, s.celkem);
    penize(z, v, "AlreadyClaimedTaxableAmount", 0, 0);
    penize(z, v, "AlreadyClaimedTaxAmount", 0, 0);
    penize(z, v, "AlreadyClaimedTaxInclusiveAmount", 0, 0);
    penize(z, v, "DifferenceTaxableAmount", kc.zaklad, s.zaklad);
    penize(z, v, "DifferenceTaxAmount", kc.dph, s.dph);
    penize(z, v, "DifferenceTaxInclusiveAmount", kc.celkem, s.celkem);
    z.zacni("TaxCategory");
    z.prvek("Percent", QString::number(s.sazba));
    z.ano("VATApplicable", platce);
    // The rate is charged by the customer, not on this document. The flag names the domestic
    // reverse charge only; a supply to another member state is not one.
    if (f.prenesenaDan && f.zakonPrenesene == int(ZakonPrenesene::Tuzemsko))
      z.ano("LocalReverseChargeFlag", true);
    z.konec();
    z.konec();
  }
  penize(z, v, "TaxAmount", v.cizi ? v.souhrnKc.dph : v.souhrn.dph, v.souhrn.dph);
  z.konec();

  // In koruny the figures add up as in the currency: the converted total is the koruna
  // summary's plus its rounding, and what is payable is that total less the converted payment.
  const double zakladKc = v.cizi ? v.souhrnKc.zaklad : v.souhrn.zaklad;
  const double celkemKc = v.cizi ? v.souhrnKc.celkem : v.souhrn.celkem;
  z.zacni("LegalMonetaryTotal");
  penize(z, v, "TaxExclusiveAmount", zakladKc, v.souhrn.zaklad, false);
  penize(z, v, "TaxInclusiveAmount", celkemKc, v.souhrn.celkem, false);
  penize(z, v, "AlreadyClaimedTaxExclusiveAmount", 0, 0, false);
  penize(z, v, "AlreadyClaimedTaxInclusiveAmount", 0, 0, false);
  penize(z, v, "DifferenceTaxExclusiveAmount", zakladKc, v.souhrn.zaklad, false);
  penize(z, v, "DifferenceTaxInclusiveAmount", celkemKc, v.souhrn.celkem, false);
  penize(z, v, "PayableRoundingAmount", v.cizi ? v.zaokrouhleniKc : v.zaokrouhleni, v.zaokrouhleni,
         false);
  // The amount paid is no tax document, so it is not "already claimed": it is paid before,
  // and only the rest is payable.
  penize(z, v, "PaidDepositsAmount", v.cizi ? v.uhradaKc : f.uhrada, f.uhrada, false);
  penize(z, v, "PayableAmount", v.cizi ? v.kUhradeKc : v.kUhrade, v.kUhrade, false);
  z.konec();

  const QString forma = f.formaUhrady;
  // A corrective document that returns money asks for no payment: it is settled against the
  // original, not paid to the supplier's account.
  const bool platiSe = !f.jeOprava() || v.kUhrade > 0;
  if (platiSe && (forma == QLatin1String("PP") || forma == QLatin1String("H"))) {
    const bool prevod = forma == QLatin1String("PP");
    z.zacni("PaymentMeans");
    z.zacni("Payment");
    // In the invoice's currency, which the payment is made in (the element has no koruna
    // twin): a payment order made from it must not take koruny for euros.
    z.penize("PaidAmount", v.kUhrade);
    z.prvek("PaymentMeansCode", prevod ? QStringLiteral("42") : QStringLiteral("10"));
    // The account as typed, else the one a Czech IBAN holds; without a number there are no
    // account details at all rather than an empty one.
    QString cisloUctu = n.CisloUctu, kodBanky = n.SmerovyKod;
    if (cisty(cisloUctu).isEmpty()) std::tie(cisloUctu, kodBanky) = ucetZIBAN(n.IBAN);
    if (prevod && !cisty(cisloUctu).isEmpty() && f.datumSplatnosti.isValid()) {
      z.zacni("Details");
      z.prvek("PaymentDueDate", datum(f.datumSplatnosti));
      z.text("ID", cisloUctu);
      z.text("BankCode", kodBanky);
      z.text("Name", n.Banka);
      z.prvek("IBAN", cisty(n.IBAN).remove(QLatin1Char(' ')).toUpper());
      z.prvek("BIC", cisty(n.BIC).remove(QLatin1Char(' ')).toUpper());
      z.neprazdny("VariableSymbol", f.variabilniSymbol);
      z.konec();
    }
    z.konec();
    z.konec();
  }

  w.writeEndElement();
  w.writeEndDocument();
  // Written to a string the writer leaves out the encoding, which the file does have.
  return xml;
}

bool ZapisISDOC(QIODevice& cil, const Faktura& faktura, const TNastaveni& nastaveni) {
  const QByteArray xml = DokumentISDOC(faktura, nastaveni);
  return cil.write(xml) == xml.size();
}

}  // namespace isdoc
