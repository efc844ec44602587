#pragma once
// An invoice as stored, typed: its header row and its items, read from a statement by the
// column tables of db/SloupceFaktury.h (by name, not by place).
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <vector>

#include "invoices/SouhrnDPH.h"

namespace db {
class Prikaz;
}

// A row of table Polozky. Money is a double to the ten-thousandth, as stored (and as the VAT
// summary adds it up); an empty number is 0.
struct PolozkaFaktury {
  qint64 id = 0;
  qint64 idFaktury = 0;  // Id_Faktura
  QString kod;
  QString oznaceni;  // OznaceniDodavky
  QString jednotka;  // MerJednotka
  double pocet = 0;  // PocetMJ
  double cenaMJ = 0;
  CastkyPolozky castky;  // CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText
};

// A row of table Faktura; an empty date is a null QDate, an empty amount 0.
struct HlavickaFaktury {
  int id = 0;
  QString cislo;
  QString variabilniSymbol;
  QString objednavka;
  QString prijemce;
  QString vyskladneni;
  QString formaUhrady;
  QDate datumPlneni;
  QDate datumVystaveni;
  QDate datumSplatnosti;
  QDate datumUhrady;
  QString mena;
  QString kodOdberatele;
  QString nazev1;
  QString nazev2;
  QString odpovednaOsoba;
  QString uliceCislo;
  QString psc;
  QString mesto;
  QString stat;
  QString ic;
  QString dic;
  QString komentar1;
  QString komentar2;
  double castka = 0;
  double uhrada = 0;
};

struct FakturaSPolozkami : HlavickaFaktury {
  std::vector<PolozkaFaktury> polozky;  // by Id
};

// "SELECT <every column of the table> FROM Faktura" (and Polozky), to be followed by the
// statement's WHERE and ORDER BY; its rows are what HlavickaZRadku and PolozkaZRadku read.
QString VyberHlavicek();
QString VyberPolozek();
// The current row of such a statement. Throws std::logic_error when a field names a column
// the table lacks or reads it as another type: a mistake of the program, not of the data.
HlavickaFaktury HlavickaZRadku(const db::Prikaz& radek);
PolozkaFaktury PolozkaZRadku(const db::Prikaz& radek);
