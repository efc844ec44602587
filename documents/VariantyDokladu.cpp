#include "documents/VariantyDokladu.h"

#include "db/DataSet.h"
#include "documents/PlatebniQR.h"
#include "documents/PozadavekSestavy.h"

std::optional<VariantaDokladu> NajdiVariantuDokladu(int kod, bool platce, int typPredlohy) {
  const QString faktura = "Faktura" + QString::number(typPredlohy) + ".fr3";
  switch (kod) {
    case 1:
      return VariantaDokladu{platce ? "FAKTURA - DAŇOVÝ DOKLAD" : "FAKTURA", "Číslo faktury",
                             faktura};
    case 2:
      return VariantaDokladu{"PROFORMA FAKTURA", "Číslo faktury", faktura};
    case 3:
      return VariantaDokladu{"DAŇOVÝ DOKLAD", "Číslo dokladu", faktura};
    case 4:
      return VariantaDokladu{"DOBROPIS", "Číslo dokladu", faktura, true};
    case 6:
      return VariantaDokladu{"DODACÍ LIST", "Číslo dodacího listu", "DodaciList.fr3"};
    case 10:
      return VariantaDokladu{"CENOVÁ NABÍDKA", "Kód nabídky", "CenovaNabidka.fr3"};
    default:
      return std::nullopt;
  }
}

QString PozadavekDokladu(const TNastaveni& nastaveni, db::Pripojeni& pripojeni,
                         const VariantaDokladu& v, const db::DataSet& h) {
  const int id = int(h.cele("Id"));
  QString pozadavek = PozadavekSestavy(nastaveni, h.text("Cislo"), v.oznaceniCisla, v.nadpis, id);
  PridejPar(pozadavek, "OznaceniCisla", v.oznaceniCisla);
  PridejPar(pozadavek, "QRCode",
            v.kVraceni ? QString()
                       : PlatebniQR(nastaveni,
                                    h.jeNull("Castka") ? QVariant() : QVariant(h.penize("Castka")),
                                    h.jeNull("Uhrada") ? QVariant() : QVariant(h.penize("Uhrada")),
                                    h.text("Mena"), h.text("VariabilniSymbol"),
                                    ZpravaProPrijemce(pripojeni, id)));
  return pozadavek;
}
