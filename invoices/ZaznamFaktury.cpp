/*
 * Builds the SELECT statements for the Faktura and Polozky tables and turns the current row of
 * such a statement into a HlavickaFaktury or PolozkaFaktury. The SELECT lists its columns from the
 * same column tables that the row reader searches by name, so the index found for a name is that
 * column's position in the result. Each read checks the column's declared type first.
 * VyberHlavicek must go with HlavickaZRadku and VyberPolozek with PolozkaZRadku, or the indexes
 * point at the wrong columns.
 */
#include "invoices/ZaznamFaktury.h"

#include <stdexcept>
#include <string>

#include "db/DataSet.h"
#include "db/Pripojeni.h"
#include "db/SloupceFaktury.h"

namespace {

using db::TypSloupce;

// A row of a statement made by VyberHlavicek / VyberPolozek, read by column name and type.
class Radek {
 public:
  // Only references are kept, so the statement and the column list must outlive the row.
  Radek(const db::Prikaz& p, const std::vector<db::Sloupec>& sloupce) : p_(p), sloupce_(sloupce) {}

  QString text(const char* jmeno) const {
    const QVariant v = hodnota(jmeno, TypSloupce::Text);
    return v.isNull() ? QString() : v.toString();
  }
  // Dates are stored as "yyyy-mm-dd", sometimes with a time after them.
  QDate datum(const char* jmeno) const {
    const QVariant v = hodnota(jmeno, TypSloupce::Datum);
    if (v.isNull()) return {};
    // left(10) cuts off any time after the date; a text that does not match the format gives a
    // null QDate.
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
  }
  double penize(const char* jmeno) const {
    // Amounts are rounded to the ten-thousandth as they are read; a null value reads as 0.
    return db::naDesetitisiciny(hodnota(jmeno, TypSloupce::Penize).toDouble());
  }
  double realne(const char* jmeno) const { return hodnota(jmeno, TypSloupce::Realne).toDouble(); }
  qint64 cele(const char* jmeno) const { return hodnota(jmeno, TypSloupce::Cele).toLongLong(); }
  qint64 id(const char* jmeno) const { return hodnota(jmeno, TypSloupce::Id).toLongLong(); }
  bool logicke(const char* jmeno) const {
    // Any nonzero integer is true; a null value reads as 0, so false.
    return hodnota(jmeno, TypSloupce::Logicke).toLongLong() != 0;
  }

 private:
  QVariant hodnota(const char* jmeno, TypSloupce typ) const {
    // This is an index into the column table, used as the position in the statement's result. That
    // holds only for statements made from the same table.
    const int i = db::IndexSloupce(sloupce_, jmeno);
    // An unknown name (index -1) or a read as the wrong type throws, before anything is read from
    // the statement.
    if (i < 0 || sloupce_[size_t(i)].typ != typ)
      throw std::logic_error(std::string("Sloupec ") + jmeno + " se čte jako jiný typ.");
    return p_.hodnota(i);
  }

  const db::Prikaz& p_;
  const std::vector<db::Sloupec>& sloupce_;
};

}  // namespace

QString VyberHlavicek() {
  return "SELECT " + db::SeznamSloupcu(db::SloupceFaktury()) + " FROM Faktura";
}

QString VyberPolozek() {
  return "SELECT " + db::SeznamSloupcu(db::SloupcePolozky()) + " FROM Polozky";
}

HlavickaFaktury HlavickaZRadku(const db::Prikaz& p) {
  const Radek r(p, db::SloupceFaktury());
  HlavickaFaktury f;
  // The Id is narrowed to int here, while PolozkaFaktury keeps its Id as qint64.
  f.id = int(r.id("Id"));
  f.cislo = r.text("Cislo");
  f.variabilniSymbol = r.text("VariabilniSymbol");
  f.objednavka = r.text("Objednavka");
  f.prijemce = r.text("Prijemce");
  f.vyskladneni = r.text("Vyskladneni");
  f.formaUhrady = r.text("FormaUhrady");
  f.datumPlneni = r.datum("DatumPlneni");
  f.datumVystaveni = r.datum("DatumVystaveni");
  f.datumSplatnosti = r.datum("DatumSplatnosti");
  f.datumUhrady = r.datum("DatumUhrady");
  f.mena = r.text("Mena");
  f.kodOdberatele = r.text("KodOdberatele");
  f.nazev1 = r.text("Nazev1");
  f.nazev2 = r.text("Nazev2");
  f.odpovednaOsoba = r.text("OdpovednaOsoba");
  f.uliceCislo = r.text("UliceCislo");
  f.psc = r.text("PSC");
  f.mesto = r.text("Mesto");
  f.stat = r.text("Stat");
  f.ic = r.text("IC");
  f.dic = r.text("DIC");
  f.komentar1 = r.text("Komentar1");
  f.komentar2 = r.text("Komentar2");
  f.castka = r.penize("Castka");
  f.uhrada = r.penize("Uhrada");
  return f;
}

PolozkaFaktury PolozkaZRadku(const db::Prikaz& p) {
  const Radek r(p, db::SloupcePolozky());
  PolozkaFaktury t;
  t.id = r.id("Id");
  t.idFaktury = r.cele("Id_Faktura");
  t.kod = r.text("Kod");
  t.oznaceni = r.text("OznaceniDodavky");
  t.jednotka = r.text("MerJednotka");
  t.pocet = r.realne("PocetMJ");
  t.cenaMJ = r.penize("CenaMJ");
  t.castky.zaklad = r.penize("CenaBezDPH");
  t.castky.sazba = int(r.cele("SazbaDPH"));
  t.castky.dph = r.penize("DPH");
  t.castky.celkem = r.penize("CenaCelkem");
  t.castky.pouzeText = r.logicke("PouzeText");
  return t;
}
