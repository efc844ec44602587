/*
 * Maps a reverse-charge basis code to the legal sentence a document prints. It also gives the list
 * of choices, whose order matches codes 1 to 3.
 */
#include "invoices/PrenesenaDan.h"

QString TextZakonaPrenesene(int kod) {
  // The int is cast to the enum unchecked. A value outside 1 to 3 matches no case and falls to the
  // empty string below.
  switch (ZakonPrenesene(kod)) {
    case ZakonPrenesene::Tuzemsko:
      return QStringLiteral(
          "přenesení daňové povinnosti podle § 92a zákona č. 235/2004 Sb., o DPH");
    case ZakonPrenesene::SluzbaEU:
      return QStringLiteral(
          "poskytnutí služby osobě registrované k dani v jiném členském státě, místo plnění "
          "podle § 9 odst. 1 zákona č. 235/2004 Sb., o DPH");
    case ZakonPrenesene::ZboziEU:
      return QStringLiteral(
          "dodání zboží do jiného členského státu osvobozené od daně podle § 64 zákona "
          "č. 235/2004 Sb., o DPH");
  }
  return {};
}

QStringList ZakonyPrenesene() {
  return {QStringLiteral("§ 92a – tuzemské přenesení daňové povinnosti"),
          QStringLiteral("služba plátci DPH v jiném státě EU"),
          QStringLiteral("zboží plátci DPH v jiném státě EU")};
}
