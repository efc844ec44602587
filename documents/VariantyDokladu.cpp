#include "documents/VariantyDokladu.h"

#include "db/DataSet.h"
#include "documents/DanovyDoklad.h"
#include "documents/PlatebniQR.h"
#include "documents/PozadavekSestavy.h"
#include "documents/SepaQr.h"
#include "settings/Nastaveni.h"

std::optional<VariantaDokladu> NajdiVariantuDokladu(int kod, bool platce, int typPredlohy) {
  const QString faktura = "Faktura" + QString::number(typPredlohy) + ".fr3";
  switch (kod) {
    case 1:
      return VariantaDokladu{platce ? "FAKTURA - DAŇOVÝ DOKLAD" : "FAKTURA", "Číslo faktury",
                             faktura, false, platce};
    case 2:
      return VariantaDokladu{"PROFORMA FAKTURA", "Číslo faktury", faktura};
    case 3:
      return VariantaDokladu{"DAŇOVÝ DOKLAD", "Číslo dokladu", faktura, false, platce};
    case 4:
      return VariantaDokladu{"DOBROPIS", "Číslo dokladu", faktura, true, platce};
    case 6:
      return VariantaDokladu{"DODACÍ LIST", "Číslo dodacího listu", "DodaciList.fr3"};
    case 10:
      return VariantaDokladu{"CENOVÁ NABÍDKA", "Kód nabídky", "CenovaNabidka.fr3"};
    default:
      return std::nullopt;
  }
}

VariantaDokladu VariantaOpravnehoDokladu(bool platce) {
  // A company that is not a VAT payer issues no tax documents: its correction is a plain one.
  return VariantaDokladu{platce ? "OPRAVNÝ DAŇOVÝ DOKLAD" : "OPRAVNÝ DOKLAD",
                         "Číslo dokladu",
                         "OpravnyDoklad.fr3",
                         false,
                         platce,
                         true};
}

bool JeOpravnyDoklad(const db::DataSet& h) { return !h.eof() && !h.jeNull("Id_Opravovana"); }

std::optional<VariantaDokladu> VariantaDokladuFaktury(int kod, bool platce, int typPredlohy,
                                                      const db::DataSet& h) {
  if ((kod == 1 || kod == 3 || kod == 4) && JeOpravnyDoklad(h))
    return VariantaOpravnehoDokladu(platce);
  return NajdiVariantuDokladu(kod, platce, typPredlohy);
}

QString PozadavekDokladu(const TNastaveni& nastaveni, db::Pripojeni& pripojeni,
                         const VariantaDokladu& v, const db::DataSet& h) {
  const int id = int(h.cele("Id"));
  QString pozadavek = PozadavekSestavy(nastaveni, h.text("Cislo"), v.oznaceniCisla, v.nadpis, id);
  PridejPar(pozadavek, "OznaceniCisla", v.oznaceniCisla);
  // A credit note only states the VAT in koruny when it has a rate; the documents that tax a
  // supply cannot do without one.
  PridejDanoveUdaje(pozadavek, nastaveni, pripojeni, h, v.danovy, v.danovy && !v.kVraceni);

  QString qr, popisek;
  if (!v.kVraceni && !v.opravny) {
    const QVariant castka = h.jeNull("Castka") ? QVariant() : QVariant(h.penize("Castka"));
    const QVariant uhrada = h.jeNull("Uhrada") ? QVariant() : QVariant(h.penize("Uhrada"));
    const QString mena = MenaFaktury(nastaveni, h);
    const QString vs = h.text("VariabilniSymbol");
    if (mena == QLatin1String("EUR")) {
      qr = SepaQR(nastaveni, castka, uhrada, mena, vs, ZpravaProPrijemce(pripojeni, id));
      if (!qr.isEmpty()) popisek = QStringLiteral("QR platba SEPA");
    } else {
      qr = PlatebniQR(nastaveni, castka, uhrada, h.text("Mena"), vs,
                      ZpravaProPrijemce(pripojeni, id));
      if (!qr.isEmpty()) popisek = QStringLiteral("QR Platba");
    }
  }
  PridejPar(pozadavek, "QRPopisek", popisek);
  PridejPar(pozadavek, "QRCode", qr);
  return pozadavek;
}
