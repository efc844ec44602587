#include "invoices/KnihaFaktur.h"

#include <algorithm>

#include "common/Castka.h"
#include "common/Hodiny.h"
#include "common/Pomocne.h"
#include "db/DataSet.h"
#include "db/Pripojeni.h"
#include "db/Schema.h"
#include "invoices/Penize.h"

KnihaFaktur::KnihaFaktur(db::Pripojeni& pripojeni) : pripojeni_(pripojeni) {}

QVariant KnihaFaktur::jednaHodnota(const QString& sql, const QVariantList& parametry) {
  db::Prikaz prikaz(pripojeni_, sql, parametry);
  return prikaz.dalsi() ? prikaz.hodnota(0) : QVariant();
}

QString KnihaFaktur::PosledniCisloRoku(int rok, RadaCisel rada) {
  // By the link to an original, not by the prefix: the prefixes are the user's to change, and
  // a server's collation refuses LIKE on the number.
  const QString vRade = rada == RadaCisel::Faktury
                            ? QStringLiteral(" AND Id_Opravovana IS NULL")
                            : QStringLiteral(" AND Id_Opravovana IS NOT NULL");
  const QVariant cislo = jednaHodnota("SELECT TOP 1, Cislo FROM Faktura  WHERE " + db::kRokCisla +
                                          " = ?" + vRade + " ORDER BY ID DESC",
                                      {QString::number(rok)});
  return cislo.isNull() ? QString("0") : cislo.toString();
}

int KnihaFaktur::NavrhPoradi(int rok, RadaCisel rada) {
  bool cislem = false;
  const int posledni = PosledniCisloRoku(rok, rada).right(4).toInt(&cislem);
  // A number from elsewhere whose tail is not a sequence starts the year afresh.
  return cislem ? posledni + 1 : 1;
}

bool KnihaFaktur::ExistujeCislo(const QString& cislo) {
  const bool jenAscii =
      std::all_of(cislo.begin(), cislo.end(), [](QChar c) { return c.unicode() < 0x80; });
  // The index ignores the case of ASCII letters only. A number with other letters is rare
  // enough to afford a scan that folds the case of Czech ones as well.
  const db::Dialekt& d = pripojeni_.dialekt();
  const QString sql = jenAscii ? "SELECT Count(*) AS Celkem FROM Faktura WHERE Cislo = ?"
                               : "SELECT Count(*) AS Celkem FROM Faktura WHERE " +
                                     d.bezVelikosti("Cislo") + " = " + d.bezVelikosti("?");
  return jednaHodnota(sql, {cislo}).toInt() > 0;
}

int KnihaFaktur::VlozFakturu(const QString& cislo, const QString& formaUhrady, const QString& mena,
                              int dobaSplatnosti, QString* pricina, db::DruhChyby* druh) {
  const QDate dnes = Hodiny::dnes();
  try {
    return int(pripojeni_.vloz(
        "INSERT INTO Faktura (Cislo, FormaUhrady, DatumPlneni, DatumVystaveni, DatumSplatnosti, "
        "Mena, Castka) VALUES (?, ?, " +
            DatumSQL(dnes) + ", " + DatumSQL(dnes) + ", " + DatumSQL(dnes.addDays(dobaSplatnosti)) +
            ", ?, 0)",
        {cislo, formaUhrady, mena}));
  } catch (const db::ChybaDatabaze& chyba) {
    if (pricina) *pricina = chyba.text();
    if (druh) *druh = chyba.druh();
    return 0;
  } catch (const Chyba& chyba) {
    if (pricina) *pricina = chyba.text();
    if (druh) *druh = db::DruhChyby::Jina;
    return 0;
  }
}

int KnihaFaktur::PosledniIdFaktury() {
  return jednaHodnota("SELECT Max(Id) AS PosledniId FROM Faktura").toInt();
}

QString KnihaFaktur::CisloFaktury(int id) {
  return jednaHodnota("SELECT Cislo FROM Faktura WHERE Id = ?", {id}).toString();
}

QStringList KnihaFaktur::SeznamRoku() {
  db::Prikaz prikaz(pripojeni_,
                    "SELECT F.Rok FROM ( SELECT DISTINCT " + db::kRokCisla +
                        " AS Rok FROM Faktura ) AS F  ORDER BY Rok ASC",
                    {});
  QStringList roky;
  while (prikaz.dalsi()) roky << prikaz.hodnota(0).toString();
  return roky;
}

int KnihaFaktur::PocetFakturRoku(int rok) {
  return jednaHodnota(
             "SELECT COUNT(*) AS CelkovyPocetfaktur FROM Faktura WHERE " + db::kRokCisla + " = ?",
             {QString::number(rok)})
      .toInt();
}

int KnihaFaktur::PocetPolozek(int idFaktury) {
  return jednaHodnota("SELECT COUNT(*) FROM Polozky WHERE Id_Faktura = ?", {idFaktury}).toInt();
}

int KnihaFaktur::NejnovejsiFaktura(int rok) {
  const int vRoce = jednaHodnota("SELECT Max(Id) FROM Faktura WHERE " + db::kRokCisla + " = ?",
                                 {QString::number(rok)})
                        .toInt();
  return vRoce > 0 ? vRoce : jednaHodnota("SELECT Max(Id) FROM Faktura").toInt();
}

double KnihaFaktur::SoucetPolozek(int idFaktury, const QString& sloupec) {
  // Only the three money columns are ever summed; the name is never the user's text.
  if (sloupec != "CenaBezDPH" && sloupec != "DPH" && sloupec != "CenaCelkem") return 0;
  // Summed exactly, in whole ten-thousandths, rather than in the engine's binary arithmetic;
  // the stored amounts have four places, so each is a whole count after the scaling.
  const QVariant desetitisiciny = jednaHodnota(
      "SELECT Sum(CAST(round(" + sloupec + " * 10000) AS INTEGER)) FROM Polozky "
      "WHERE Id_Faktura = ?",
      {idFaktury});
  return Castka::zDesetitisicin(desetitisiciny.toLongLong()).hodnota();
}

std::optional<double> KnihaFaktur::UlozCastku(int idFaktury, int zaokrouhleni) {
  db::Transakce transakce(pripojeni_);
  QString formaUhrady;
  {
    db::Prikaz hlavicka(pripojeni_,
                        "SELECT FormaUhrady FROM Faktura WHERE Id = ?" +
                            pripojeni_.dialekt().zamceniRadku(),
                        {idFaktury});
    if (!hlavicka.dalsi()) return std::nullopt;
    formaUhrady = hlavicka.hodnota(0).toString();
  }
  const auto castka =
      CastkaFaktury(SoucetPolozek(idFaktury, "CenaCelkem"), zaokrouhleni, formaUhrady);
  if (castka) pripojeni_.proved("UPDATE Faktura SET Castka = ? WHERE Id = ?", {*castka, idFaktury});
  transakce.potvrd();
  return castka;
}
