#include "invoices/KurzFaktury.h"

#include "common/Chyba.h"
#include "common/Format.h"

QString MenaFaktury(const QString& mena, const QString& vychozi) {
  QString m = mena.trimmed().toUpper();
  if (m.isEmpty()) m = vychozi.trimmed().toUpper();
  return m.isEmpty() ? QStringLiteral("CZK") : m;
}

bool JeCiziMena(const QString& mena, const QString& vychozi) {
  return MenaFaktury(mena, vychozi) != QLatin1String("CZK");
}

KurzZListku KurzMenyZListku(const QByteArray& data, const QString& mena) {
  KurzovniListek listek;
  try {
    listek = PrectiKurzovniListek(data);
  } catch (const Chyba& chyba) {
    throw Chyba(QStringLiteral("Kurzovní lístek ČNB nelze přečíst. ") + chyba.text());
  }
  const QString kod = mena.trimmed().toUpper();
  const std::optional<KurzMeny> kurz = NajdiKurz(listek, kod);
  if (!kurz)
    throw Chyba(QStringLiteral("Kurzovní lístek ČNB ze dne %1 neobsahuje měnu „%2“.")
                    .arg(FormatDatumDvoumistne(listek.datum), UryvekVstupu(kod)));
  return {*kurz, listek.datum};
}

bool ListekPoDniPlneni(const QDate& datumListku, const QDate& datumPlneni) {
  return datumPlneni.isValid() && datumListku > datumPlneni;
}
