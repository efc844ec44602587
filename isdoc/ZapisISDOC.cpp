#include "isdoc/ZapisISDOC.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QXmlStreamWriter>
#include <cmath>

#include "common/Format.h"
#include "common/Pomocne.h"
#include "db/DataSet.h"
#include "invoices/Penize.h"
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

// Everything the document states beyond the stored columns, checked before anything is
// written.
struct Vypocet {
  SouhrnDPH souhrn;
  double zaokrouhleni = 0;
  double kUhrade = 0;
};

Vypocet spocitej(const Faktura& f, const TNastaveni& n) {
  QString mena = f.mena.trimmed();
  // An invoice whose currency was cleared is in the program's one.
  if (mena.isEmpty()) mena = n.VychoziMena.trimmed();
  if (!jeCZK(mena))
    odmitni(f, mena.isEmpty()
                   ? QStringLiteral("nemá vyplněnou měnu.")
                   : QStringLiteral(
                         "je v měně %1. Doklad v cizí měně musí v ISDOC uvádět částky v cizí "
                         "měně i v korunách a kurz, kterým se přepočítaly, a program kurz "
                         "k faktuře neukládá. Exportovat lze jen faktury v korunách (CZK).")
                         .arg(UryvekVstupu(cisty(mena), 10)));
  if (!f.datumVystaveni.isValid()) odmitni(f, QStringLiteral("nemá vyplněné datum vystavení."));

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

  Vypocet v;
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
  return v;
}

void zapisRadek(Zapisovac& z, int poradi, const Polozka& p, bool platce) {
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
  z.penize("LineExtensionAmount", text ? 0 : c.zaklad);
  z.penize("LineExtensionAmountTaxInclusive", text ? 0 : c.celkem);
  z.penize("LineExtensionTaxAmount", text ? 0 : c.dph);
  z.penize("UnitPrice", text ? 0 : p.cenaMJ);
  // Not stored: the unit price with the VAT of its rate.
  z.penize("UnitPriceTaxInclusive", text ? 0 : Zaokrouhli(-4, p.cenaMJ * (100.0 + sazba) / 100.0));
  z.zacni("ClassifiedTaxCategory");
  z.prvek("Percent", QString::number(sazba));
  // The program keeps an item's base and its VAT: the VAT is the one from the base.
  z.prvek("VATCalculationMethod", QStringLiteral("0"));
  z.ano("VATApplicable", platce && !text);
  z.konec();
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

  // A negative total returns money: the document is a credit note, its amounts as stored.
  z.prvek("DocumentType", f.castka < 0 ? QStringLiteral("2") : QStringLiteral("1"));
  z.text("ID", f.cislo);
  z.prvek("UUID", UUIDFaktury(n.IC, f.cislo).toString(QUuid::WithoutBraces));
  const QString verze = CtiVerziProgramu();
  z.prvek("IssuingSystem", verze.isEmpty() ? QStringLiteral("Tarvion") : "Tarvion " + verze);
  z.prvek("IssueDate", datum(f.datumVystaveni));
  if (f.datumPlneni.isValid()) z.prvek("TaxPointDate", datum(f.datumPlneni));
  z.ano("VATApplicable", platce);
  // The program records no agreement to electronic invoices; the element is required.
  z.prvek("ElectronicPossibilityAgreementReference", QString());
  const QString poznamka = spoj(f.komentar1, f.komentar2, QStringLiteral("\n"));
  if (!poznamka.isEmpty()) z.prvek("Note", poznamka);
  z.prvek("LocalCurrencyCode", QStringLiteral("CZK"));
  z.prvek("CurrRate", QStringLiteral("1"));
  z.prvek("RefCurrRate", QStringLiteral("1"));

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

  z.zacni("InvoiceLines");
  int poradi = 0;
  for (const Polozka& p : f.polozky) zapisRadek(z, ++poradi, p, platce);
  if (f.polozky.empty()) {
    // The document needs a line; an invoice without items says so by a line of nothing.
    Polozka prazdna;
    prazdna.castky.pouzeText = true;
    zapisRadek(z, 1, prazdna, platce);
  }
  z.konec();

  z.zacni("TaxTotal");
  std::vector<RadekSouhrnuDPH> sazby = v.souhrn.sazby;
  if (sazby.empty()) sazby.push_back({});
  for (const RadekSouhrnuDPH& s : sazby) {
    z.zacni("TaxSubTotal");
    // Nothing was paid by taxed deposit documents: the whole of each rate is this invoice's.
    z.penize("TaxableAmount", s.zaklad);
    z.penize("TaxAmount", s.dph);
    z.penize("TaxInclusiveAmount", s.celkem);
    z.penize("AlreadyClaimedTaxableAmount", 0);
    z.penize("AlreadyClaimedTaxAmount", 0);
    z.penize("AlreadyClaimedTaxInclusiveAmount", 0);
    z.penize("DifferenceTaxableAmount", s.zaklad);
    z.penize("DifferenceTaxAmount", s.dph);
    z.penize("DifferenceTaxInclusiveAmount", s.celkem);
    z.zacni("TaxCategory");
    z.prvek("Percent", QString::number(s.sazba));
    z.ano("VATApplicable", platce);
    z.konec();
    z.konec();
  }
  z.penize("TaxAmount", v.souhrn.dph);
  z.konec();

  z.zacni("LegalMonetaryTotal");
  z.penize("TaxExclusiveAmount", v.souhrn.zaklad);
  z.penize("TaxInclusiveAmount", v.souhrn.celkem);
  z.penize("AlreadyClaimedTaxExclusiveAmount", 0);
  z.penize("AlreadyClaimedTaxInclusiveAmount", 0);
  z.penize("DifferenceTaxExclusiveAmount", v.souhrn.zaklad);
  z.penize("DifferenceTaxInclusiveAmount", v.souhrn.celkem);
  z.penize("PayableRoundingAmount", v.zaokrouhleni);
  // The amount paid is no tax document, so it is not "already claimed": it is paid before,
  // and only the rest is payable.
  z.penize("PaidDepositsAmount", f.uhrada);
  z.penize("PayableAmount", v.kUhrade);
  z.konec();

  const QString forma = f.formaUhrady;
  if (forma == QLatin1String("PP") || forma == QLatin1String("H")) {
    const bool prevod = forma == QLatin1String("PP");
    z.zacni("PaymentMeans");
    z.zacni("Payment");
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
