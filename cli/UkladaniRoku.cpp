#include "cli/UkladaniRoku.h"

#include <QDir>
#include <utility>

#include "cli/Cile.h"
#include "cli/KodUkonceni.h"
#include "cli/Vystup.h"

namespace cli {

QString ChybaSouboruRoku(int rok, const QString& slozka, const QStringList& jmena,
                         const QStringList& vyhrazena, bool smiPrepsat) {
  if (jmena.isEmpty()) return QStringLiteral("V roce %1 není žádná faktura.").arg(rok);
  return ChybaCilu(slozka, vyhrazena + jmena, smiPrepsat);
}

UkladaniRoku::UkladaniRoku(int celkem, std::function<void(int, int)> prubeh)
    : prubeh_(std::move(prubeh)) {
  vysledek_.celkem = celkem;
}

bool UkladaniRoku::dalsi(const std::function<Ulozeni()>& uloz) {
  if (!vysledek_.duvodZastaveni.isEmpty()) return false;
  const Ulozeni u = uloz();
  switch (u.druh) {
    case Ulozeni::Ulozen:
      ++vysledek_.ulozeno;
      break;
    case Ulozeni::Odmitnut:
      vysledek_.odmitnute << u.duvod;
      break;
    case Ulozeni::Zastaven:
      vysledek_.duvodZastaveni = u.duvod;
      return false;
  }
  ++hotovo_;
  // More than counted before: the count grows rather than going past its end.
  if (prubeh_) prubeh_(hotovo_, qMax(hotovo_, vysledek_.celkem));
  return true;
}

VysledekRoku UkladaniRoku::vysledek() const {
  VysledekRoku v = vysledek_;
  if (v.duvodZastaveni.isEmpty()) v.celkem = hotovo_;
  return v;
}

int OznamRok(const VysledekRoku& v, int rok, const QString& slozka, std::FILE* vystup,
             std::FILE* chyby, const PrehledRoku& prehled) {
  for (const QString& proc : v.odmitnute) Pis(chyby, proc);
  const bool zastaveno = !v.duvodZastaveni.isEmpty();
  if (zastaveno) {
    Pis(chyby, v.duvodZastaveni);
    if (v.ulozeno == 0) return kChyba;
    Pis(chyby, prehled.jmeno.isEmpty()
                   ? QStringLiteral("Ukládání se zastavilo; další faktury roku nejsou uloženy.")
                   : QStringLiteral("Ukládání se zastavilo; další faktury roku ani přehled %1 "
                                    "nejsou uloženy.")
                         .arg(prehled.jmeno));
  } else if (!prehled.jmeno.isEmpty() && !prehled.ulozen) {
    Pis(chyby, prehled.chyba);
    Pis(chyby, QStringLiteral("Přehled %1 není uložen.").arg(prehled.jmeno));
  }
  // One pass over the pattern: a folder named with "%1" stays as it is.
  Pis(vystup,
      QStringLiteral("Faktury roku %1 uloženy do „%2“: %3 z %4%5.")
          .arg(QString::number(rok), QDir::toNativeSeparators(slozka), QString::number(v.ulozeno),
               QString::number(v.celkem),
               prehled.ulozen ? QStringLiteral(", s přehledem ") + prehled.jmeno : QString()));
  const bool cely =
      v.odmitnute.isEmpty() && !zastaveno && (prehled.jmeno.isEmpty() || prehled.ulozen);
  return cely ? kHotovo : kCastecne;
}

}  // namespace cli
