#pragma once
// Invoices made the way the program makes them, for any test that needs a company's data.
#include <QStringList>
#include <QVariantMap>
#include <vector>

#include "db/DataSet.h"
#include "db/Pripojeni.h"
#include "invoices/OtevrenaFaktura.h"
#include "settings/Nastaveni.h"

// Invoices made the way the program makes them: the header inserted, each item computed and
// posted through OtevrenaFaktura (base, VAT, total), and the invoice total recounted after
// each, as the item editor's Ok does.
struct PolozkaVTestu {
  PolozkaVTestu(QString oznaceni, double pocet, double cenaMJ, int sazba, QString kod = {},
                QString jednotka = {})
      : oznaceni(std::move(oznaceni)),
        pocet(pocet),
        cenaMJ(cenaMJ),
        sazba(sazba),
        kod(std::move(kod)),
        jednotka(std::move(jednotka)) {}
  QString oznaceni;
  double pocet;
  double cenaMJ;
  int sazba;
  QString kod;
  QString jednotka;
  bool pouzeText = false;

  PolozkaVTestu sKodem(QString k) const {
    PolozkaVTestu p = *this;
    p.kod = std::move(k);
    return p;
  }
};

inline PolozkaVTestu TextovaPolozka(const QString& oznaceni) {
  PolozkaVTestu p(oznaceni, 0, 0, 0);
  p.pouzeText = true;
  return p;
}

// hlavicka: columns of Faktura over the defaults (bank transfer, CZK, issued 2024-03-15,
// supplied 2024-03-14, due 2024-03-29). Returns the Id.
inline int ZalozFakturu(db::Pripojeni& spojeni, const TNastaveni& nastaveni, const QString& cislo,
                        const std::vector<PolozkaVTestu>& polozky,
                        const QVariantMap& hlavicka = {}) {
  QVariantMap sloupce{{"Cislo", cislo},
                      {"FormaUhrady", "PP"},
                      {"Mena", "CZK"},
                      {"DatumVystaveni", "2024-03-15"},
                      {"DatumPlneni", "2024-03-14"},
                      {"DatumSplatnosti", "2024-03-29"},
                      {"Castka", 0.0}};
  for (auto i = hlavicka.begin(); i != hlavicka.end(); ++i) sloupce[i.key()] = i.value();
  QStringList otazniky(sloupce.size(), QStringLiteral("?"));
  const int id = static_cast<int>(spojeni.vloz("INSERT INTO Faktura (" +
                                                    sloupce.keys().join(", ") + ") VALUES (" +
                                                    otazniky.join(", ") + ")",
                                                sloupce.values()));
  OtevrenaFaktura f(spojeni, nastaveni);
  if (!f.nacti(id)) return 0;
  for (const PolozkaVTestu& p : polozky) {
    db::DataSet& d = f.polozky();
    d.pridej();
    d.nastav("OznaceniDodavky", p.oznaceni);
    if (!p.kod.isEmpty()) d.nastav("Kod", p.kod);
    if (p.pouzeText) {
      d.nastav("PouzeText", true);
    } else {
      if (!p.jednotka.isEmpty()) d.nastav("MerJednotka", p.jednotka);
      d.nastav("PocetMJ", p.pocet);
      d.nastav("CenaMJ", p.cenaMJ);
      d.nastav("SazbaDPH", p.sazba);
      f.SpocitejZaklad();
      if (nastaveni.Platce) f.SpocitejDPH();
    }
    f.UlozPolozku();
  }
  if (polozky.empty()) f.PrepocitejCastku();
  return id;
}
