#include "documents/SablonySpravce.h"

#include <QSet>
#include <QStringList>

#include "common/Chyba.h"
#include "common/Hodiny.h"
#include "db/DataSet.h"
#include "documents/PozadavekSestavy.h"
#include "documents/PrijmovyDoklad.h"
#include "documents/Upominka.h"
#include "documents/VariantyDokladu.h"
#include "settings/Nastaveni.h"

namespace {

// The title of a document made of no invoice says so, not to pass for a real one.
QString JakoUkazka(const QString& pozadavek) {
  QStringList tokeny = pozadavek.split(u'|');
  for (qsizetype i = 0; i + 1 < tokeny.size(); i += 2)
    if (tokeny[i] == QStringLiteral("SestavaNadpis"))
      tokeny[i + 1] = QStringLiteral("UKÁZKA bez faktury – ") + tokeny[i + 1];
  return tokeny.join(u'|');
}

}  // namespace

std::vector<SablonaSPozadavkem> PozadavkyDodanychSablon(const TNastaveni& nastaveni,
                                                        db::Pripojeni& pripojeni, int idFaktury) {
  db::DataSet hlavicka(pripojeni);
  hlavicka.nastavSql(QStringLiteral("SELECT * FROM Faktura WHERE Id = ?"), {idFaktury});
  hlavicka.otevri();
  std::vector<SablonaSPozadavkem> vysledek;
  auto pridej = [&](const QString& soubor, const QString& pozadavek) {
    vysledek.push_back({soubor, idFaktury == 0 ? JakoUkazka(pozadavek) : pozadavek});
  };
  db::DataSet zadna(pripojeni);
  zadna.nastavSql(QStringLiteral("SELECT * FROM Faktura WHERE Id = ?"), {0});
  zadna.otevri();
  // A document the print command would refuse (a foreign invoice without its rate) still
  // gets every value in the manager, as a sample.
  auto pozadavekDokladu = [&](const VariantaDokladu& varianta) {
    try {
      return PozadavekDokladu(nastaveni, pripojeni, varianta, hlavicka);
    } catch (const Chyba&) {
      return JakoUkazka(PozadavekDokladu(nastaveni, pripojeni, varianta, zadna));
    }
  };
  QSet<QString> hotove;
  for (int predloha = 0; predloha < 4; ++predloha) {
    for (int kod : {1, 2, 3, 4, 6, 10}) {
      const auto varianta = NajdiVariantuDokladu(kod, nastaveni.Platce, predloha);
      if (!varianta || hotove.contains(varianta->soubor)) continue;
      hotove.insert(varianta->soubor);
      pridej(varianta->soubor, pozadavekDokladu(*varianta));
    }
  }
  const VariantaDokladu opravny = VariantaOpravnehoDokladu(nastaveni.Platce);
  pridej(opravny.soubor, pozadavekDokladu(opravny));
  pridej(QStringLiteral("PrijmovyDoklad.fr3"), PozadavekPrijmovehoDokladu(nastaveni, hlavicka));
  pridej(QStringLiteral("Upominka.fr3"),
         PozadavekUpominky(nastaveni, pripojeni, hlavicka, Hodiny::dnes()));
  vysledek.push_back(
      {QStringLiteral("Prehled01.fr3"), PozadavekSestavy(nastaveni, {}, QStringLiteral("Prehled01"),
                                                         QStringLiteral("Přehled faktur"), -1)});
  return vysledek;
}
