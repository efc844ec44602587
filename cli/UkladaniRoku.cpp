#include "cli/UkladaniRoku.h"

#include <QDir>
#include <chrono>
#include <utility>

#include "cli/Cile.h"
#include "cli/KodUkonceni.h"
#include "cli/Vystup.h"
#include "common/UlozeniSouboru.h"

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

UkladaniRoku::~UkladaniRoku() {
  // A batch on its thread finishes what it began; the filling one goes with plnena_.
  if (odeslana_.valid()) odeslana_.wait();
}

void UkladaniRoku::zaznamenej(const Ulozeni& u) {
  if (u.druh == Ulozeni::Ulozen)
    ++vysledek_.ulozeno;
  else
    vysledek_.odmitnute << u.duvod;
  ++hotovo_;
  // More than counted before: the count grows rather than going past its end.
  if (prubeh_) prubeh_(hotovo_, qMax(hotovo_, vysledek_.celkem));
}

void UkladaniRoku::zastav(const QString& duvod) {
  vysledek_.duvodZastaveni = duvod;
  // What was made after the stop is not counted, as if it had not been tried.
  cekajici_.clear();
  plnena_.reset();
}

void UkladaniRoku::zpracuj(int davka, int vPoradku, const QString& duvod) {
  while (!cekajici_.empty() && cekajici_.front().davka == davka) {
    const Cekajici c = cekajici_.front();
    if (c.souboru > vPoradku) {
      zastav(duvod);
      return;
    }
    cekajici_.pop_front();
    zaznamenej(c.ulozeni);
  }
}

void UkladaniRoku::prevezmi() {
  const auto [vPoradku, duvod] = odeslana_.get();
  zpracuj(cisloPlnene_ - 1, vPoradku, duvod);
}

void UkladaniRoku::odesli() {
  if (odeslana_.valid()) prevezmi();
  if (!vysledek_.duvodZastaveni.isEmpty()) return;
  // The syncs wait for the disk; the next documents are made meanwhile.
  odeslana_ = std::async(std::launch::async, [davka = std::move(plnena_)]() {
    const int vPoradku = davka->dokonci();
    return std::make_pair(vPoradku, davka->duvod());
  });
  ++cisloPlnene_;
}

void UkladaniRoku::dokonciVse() {
  if (plnena_ && plnena_->pocet() > 0) odesli();
  if (odeslana_.valid()) prevezmi();
  // What is left needs no file: refusals, and documents saved on their own.
  if (vysledek_.duvodZastaveni.isEmpty()) zpracuj(cisloPlnene_, 0, {});
}

bool UkladaniRoku::dalsi(const std::function<Ulozeni()>& uloz) {
  return dalsi([&](DavkaSouboru&) { return uloz(); });
}

bool UkladaniRoku::dalsi(const std::function<Ulozeni(DavkaSouboru&)>& uloz) {
  if (!vysledek_.duvodZastaveni.isEmpty()) return false;
  if (!plnena_) plnena_ = std::make_unique<DavkaSouboru>();
  const int pred = plnena_->pocet();
  const Ulozeni u = uloz(*plnena_);
  if (u.druh != Ulozeni::Ulozen) plnena_->zrusOd(pred);
  if (u.druh == Ulozeni::Zastaven) {
    // The documents before are counted first, as they would have been one by one.
    dokonciVse();
    if (vysledek_.duvodZastaveni.isEmpty()) zastav(u.duvod);
    return false;
  }
  cekajici_.push_back({u, cisloPlnene_, plnena_->pocet()});
  if (plnena_->pocet() >= kSouboruVDavce)
    odesli();
  else if (odeslana_.valid() &&
           odeslana_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    prevezmi();
  // With no batch on its way, the documents at the head of the filling one that need no file
  // are counted at once: a document saved on its own is told right after it is saved.
  if (!odeslana_.valid() && vysledek_.duvodZastaveni.isEmpty())
    while (!cekajici_.empty() && cekajici_.front().davka == cisloPlnene_ &&
           cekajici_.front().souboru == 0) {
      const Ulozeni c = cekajici_.front().ulozeni;
      cekajici_.pop_front();
      zaznamenej(c);
    }
  return vysledek_.duvodZastaveni.isEmpty();
}

int UkladaniRoku::ulozeno() const {
  int naCeste = 0;
  for (const Cekajici& c : cekajici_) naCeste += c.ulozeni.druh == Ulozeni::Ulozen;
  return vysledek_.ulozeno + naCeste;
}

VysledekRoku UkladaniRoku::vysledek() {
  if (vysledek_.duvodZastaveni.isEmpty()) dokonciVse();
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
