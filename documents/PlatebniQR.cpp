#include "documents/PlatebniQR.h"

#include "common/Castka.h"
#include "common/KontrolniCisla.h"
#include "common/Pomocne.h"
#include "db/Pripojeni.h"
#include "settings/Nastaveni.h"

namespace {

// A '*' inside a value would end its field early; the descriptor writes it as "%2A".
QString hodnota(const QString& text) {
  QString t = text.trimmed();
  return t.replace(u'*', QStringLiteral("%2A"));
}

// ISO 7064 modulo 97 of a text of digits and capital letters (letters count as 10–35).
int modulo97(const QString& text) {
  int zbytek = 0;
  for (QChar c : text) {
    const int cislo = c.isDigit() ? c.digitValue() : c.unicode() - u'A' + 10;
    zbytek = (zbytek * (cislo >= 10 ? 100 : 10) + cislo) % 97;
  }
  return zbytek;
}

}  // namespace

QString IBANUctu(const TNastaveni& n) {
  const QString ucet = n.CisloUctu.trimmed();
  const QString kod = n.SmerovyKod.trimmed();
  if (PlatnostCislaUctu(ucet) == Platnost::Platne &&
      PlatnostSmerovehoKodu(kod) == Platnost::Platne) {
    const qsizetype pomlcka = ucet.indexOf(u'-');
    const QString predcisli = pomlcka >= 0 ? ucet.left(pomlcka) : QString();
    const QString cislo = pomlcka >= 0 ? ucet.mid(pomlcka + 1) : ucet;
    const QString bban =
        kod + DoplnNulami(predcisli, 6, Doplneni::Pred) + DoplnNulami(cislo, 10, Doplneni::Pred);
    const int kontrola = 98 - modulo97(bban + "CZ00");
    return "CZ" + QString::number(kontrola).rightJustified(2, u'0') + bban;
  }
  if (PlatnostIBAN(n.IBAN) == Platnost::Platne) return n.IBAN.simplified().remove(u' ').toUpper();
  return {};
}

QString PlatebniQR(const TNastaveni& n, const QVariant& castka, const QVariant& uhrada,
                   const QString& mena, const QString& variabilniSymbol, const QString& zprava) {
  if (castka.isNull()) return {};
  const auto celkem = Castka::zHodnoty(castka.toDouble());
  const auto zaplaceno = Castka::zHodnoty(uhrada.isNull() ? 0.0 : uhrada.toDouble());
  if (!celkem || !zaplaceno) return {};
  // Exact, so that 100.10 less 0.10 asks for exactly 100.
  const qint64 zbyva = (*celkem - *zaplaceno).desetitisiciny();
  // A payment code cannot ask for nothing or for a negative sum.
  if (zbyva <= 0) return {};
  const QString iban = IBANUctu(n);
  if (iban.isEmpty()) return {};
  QString castkaText = QString::number(zbyva / 10000) + u'.' +
                       QString::number(zbyva % 10000).rightJustified(4, u'0');
  while (castkaText.endsWith(u'0')) castkaText.chop(1);
  if (castkaText.endsWith(u'.')) castkaText.chop(1);
  QString qr = "SPD*1.0*ACC:" + iban + "*AM:" + castkaText + "*CC:" + hodnota(mena) +
               "*X-VS:" + hodnota(variabilniSymbol);
  QString msg = BezDiakritiky(zprava).trimmed();
  for (QChar& c : msg)
    if (c >= u'a' && c <= u'z') c = c.toUpper();
  if (!msg.isEmpty()) qr += "*MSG:" + hodnota(msg.left(55));
  return qr;
}

QString ZpravaProPrijemce(db::Pripojeni& pripojeni, int idFaktury) {
  if (idFaktury <= 0) return {};
  // Folded by the engine's dialect: the server knows no NOCASE.
  db::Prikaz p(pripojeni,
               "SELECT OznaceniDodavky FROM Polozky WHERE (Id_Faktura = ?) AND (" +
                   pripojeni.dialekt().bezVelikosti("Kod") + " = 'msg') ORDER BY Id",
               {idFaktury});
  return p.dalsi() ? p.hodnota(0).toString() : QString();
}
