#include "documents/DanovyDoklad.h"

#include <QStringList>

#include "common/Castka.h"
#include "common/Chyba.h"
#include "common/Format.h"
#include "db/DataSet.h"
#include "documents/PozadavekSestavy.h"
#include "invoices/PrenesenaDan.h"
#include "invoices/SouhrnDPH.h"
#include "settings/Nastaveni.h"

namespace {

// An amount of the summary in koruny, already to the haléř: "24 335,00".
QString koruny(double hodnota) {
  return Castka::zHodnoty(hodnota).value_or(Castka()).zaokrouhlena(-2).text();
}

// A rate as the bank publishes it, with three decimals ("24,335", "25,000"), four when the
// header holds a fourth.
QString textSazbyKurzu(Castka kurz) {
  const qint64 n = kurz.desetitisiciny();
  const int mist = n % 10 == 0 ? 3 : 4;
  QString desetiny = QString::number(n % 10000).rightJustified(4, u'0').left(mist);
  return QString::number(n / 10000) + u',' + desetiny;
}

}  // namespace

QString MenaFaktury(const TNastaveni& nastaveni, const db::DataSet& h) {
  QString mena = h.text("Mena").trimmed();
  if (mena.isEmpty()) mena = nastaveni.VychoziMena.trimmed();
  if (mena.isEmpty()) mena = QStringLiteral("CZK");
  return mena.toUpper();
}

bool JeMenaKoruny(const QString& mena) {
  const QString m = mena.trimmed();
  return m.compare(QLatin1String("CZK"), Qt::CaseInsensitive) == 0 ||
         m.compare(QStringLiteral("Kč"), Qt::CaseInsensitive) == 0;
}

std::optional<KurzMeny> KurzFaktury(const db::DataSet& h, const QString& mena) {
  if (h.jeNull("Kurz")) return std::nullopt;
  const auto kurz = Castka::zHodnoty(h.penize("Kurz"));
  if (!kurz || *kurz <= Castka()) return std::nullopt;
  const qint64 mnozstvi = h.jeNull("KurzMnozstvi") ? 1 : h.cele("KurzMnozstvi");
  if (mnozstvi <= 0 || mnozstvi > 1000000) return std::nullopt;
  KurzMeny k;
  k.kod = mena;
  k.mnozstvi = int(mnozstvi);
  k.kurz = *kurz;
  return k;
}

QString TextKurzu(const KurzMeny& kurz, const QDate& datum) {
  const QString jednotky =
      kurz.mnozstvi == 1 ? kurz.kod : QString::number(kurz.mnozstvi) + u' ' + kurz.kod;
  const QString den = datum.isValid() ? QStringLiteral(" ze dne ") + FormatDatum(datum) : QString();
  return QStringLiteral("Kurz ČNB%1: %2 CZK/%3").arg(den, textSazbyKurzu(kurz.kurz), jednotky);
}

void PridejDanoveUdaje(QString& p, const TNastaveni& n, db::Pripojeni& pripojeni,
                       const db::DataSet& h, bool danovy, bool vyzadujeKurz) {
  // Reverse charge concerns only a VAT payer: no one else charges VAT to transfer.
  const bool prenesena = n.Platce && !h.jeNull("PrenesenaDan") && h.logicke("PrenesenaDan");
  PridejPar(p, "PrenesenaDan", prenesena ? QStringLiteral("1") : QStringLiteral("0"));
  PridejPar(p, "DanOdvedeZakaznik", prenesena ? kDanOdvedeZakaznik : QString());
  PridejPar(p, "ZakonPrenesene",
            prenesena && !h.jeNull("ZakonPrenesene")
                ? TextZakonaPrenesene(int(h.cele("ZakonPrenesene")))
                : QString());

  const QString mena = MenaFaktury(n, h);
  std::optional<KurzMeny> kurz;
  if (danovy && n.Platce && !h.eof() && !JeMenaKoruny(mena)) {
    kurz = KurzFaktury(h, mena);
    if (!kurz && vyzadujeKurz)
      throw DokladNelzeVytisknout(
          QStringLiteral("Faktura %1 je v měně %2 a daňový doklad v cizí měně musí "
                         "uvádět DPH v korunách. Vyplňte v hlavičce faktury kurz (Kurz) "
                         "a tiskněte znovu.")
              .arg(h.text("Cislo"), mena));
  }
  QString textKurzu;
  QStringList sazby, zaklady, dane, celkem;
  QString soucetZaklad, soucetDan, soucet;
  if (kurz) {
    textKurzu = TextKurzu(*kurz, h.jeNull("DatumKurzu") ? QDate() : h.datum("DatumKurzu"));
    const SouhrnDPH kc =
        SouhrnDPHVKorunach(SouhrnDPHFaktury(pripojeni, int(h.cele("Id")), true), *kurz);
    for (const RadekSouhrnuDPH& r : kc.sazby) {
      sazby << QString::number(r.sazba) + QStringLiteral(" %");
      zaklady << koruny(r.zaklad);
      // Under reverse charge the customer counts the VAT: none is stated.
      dane << (prenesena ? QString() : koruny(r.dph));
      celkem << koruny(r.celkem);
    }
    soucetZaklad = koruny(kc.zaklad);
    soucetDan = prenesena ? QString() : koruny(kc.dph);
    soucet = koruny(kc.celkem);
  }
  PridejPar(p, "KurzText", textKurzu);
  PridejPar(p, "RekapKcSazby", sazby.join(u'\n'));
  PridejPar(p, "RekapKcZaklad", zaklady.join(u'\n'));
  PridejPar(p, "RekapKcDPH", prenesena ? QString() : dane.join(u'\n'));
  PridejPar(p, "RekapKcCelkem", celkem.join(u'\n'));
  PridejPar(p, "RekapKcSoucetZaklad", soucetZaklad);
  PridejPar(p, "RekapKcSoucetDPH", soucetDan);
  PridejPar(p, "RekapKcSoucet", soucet);
}
