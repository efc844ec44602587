#include "report/Sazba.h"

#include <QHash>
#include <algorithm>
#include <functional>

#include "report/KontextDat.h"
#include "report/SazbaPasem.h"
#include "report/Strana.h"
#include "report/Strankovani.h"

namespace report {

namespace {

struct Skupina {
  const Pasmo* hlavicka = nullptr;
  const Pasmo* data = nullptr;
  const Pasmo* paticka = nullptr;
};

// The bands of a template page by their role.
struct Role {
  const Pasmo* titul = nullptr;
  const Pasmo* hlavickaStrany = nullptr;
  const Pasmo* hlavickaSloupcu = nullptr;
  const Pasmo* patickaStrany = nullptr;
  const Pasmo* souhrn = nullptr;
  std::vector<Skupina> skupiny;
  QHash<QString, const Pasmo*> deti;  // lower-case name -> child band
};

Role rozdelRole(const StranaSablony& s) {
  Role r;
  const Pasmo* cekajiciHlavicka = nullptr;
  auto prvni = [](const Pasmo*& kam, const Pasmo& p) {
    if (!kam) kam = &p;
  };
  for (const Pasmo& p : s.pasma) {
    switch (p.druh) {
      case DruhPasma::Titul:
        prvni(r.titul, p);
        break;
      case DruhPasma::HlavickaStrany:
        prvni(r.hlavickaStrany, p);
        break;
      case DruhPasma::HlavickaSloupcu:
        prvni(r.hlavickaSloupcu, p);
        break;
      case DruhPasma::PatickaStrany:
        prvni(r.patickaStrany, p);
        break;
      case DruhPasma::Souhrn:
        prvni(r.souhrn, p);
        break;
      case DruhPasma::HlavickaDat:
        cekajiciHlavicka = &p;
        break;
      case DruhPasma::Data:
        r.skupiny.push_back({cekajiciHlavicka, &p, nullptr});
        cekajiciHlavicka = nullptr;
        break;
      case DruhPasma::PatickaDat:
        if (!r.skupiny.empty() && !r.skupiny.back().paticka) r.skupiny.back().paticka = &p;
        break;
      case DruhPasma::Dite:
        if (!p.jmeno.isEmpty()) r.deti.insert(p.jmeno.toLower(), &p);
        break;
    }
  }
  return r;
}

// Whether any expression of the template may print the page count.
bool zminujeCelek(const QString& text) {
  return text.contains(QLatin1String("TotalPages"), Qt::CaseInsensitive);
}

bool zminujeCelek(const Sablona& sablona) {
  for (const StranaSablony& s : sablona.strany)
    for (const Pasmo& p : s.pasma)
      for (const Objekt& o : p.objekty)
        if (zminujeCelek(o.text) || zminujeCelek(o.vyrazKodu)) return true;
  for (const auto& [jmeno, hodnota] : sablona.promenne)
    if (zminujeCelek(hodnota)) return true;
  for (const Dotaz& d : sablona.dotazy)
    for (const auto& [jmeno, vyraz] : d.parametry)
      if (zminujeCelek(vyraz)) return true;
  return false;
}

// Where a finished page goes: kept, written or only counted.
using HotovaStrana = std::function<void(std::unique_ptr<Dokument::Strana>)>;

// The flow of a report: template pages, their opening and closing bands, data groups,
// summaries and child bands. Where a band goes is the pager's (Strankovac) decision, what it
// shows the band layout's (SazecPasem), the values come from DataSazby.
class Sazec final : public PasmaSkupiny {
 public:
  explicit Sazec(const VstupSazby& vstup) : vstup_(vstup), data_(vstup), pasma_(vstup, data_) {}

  // One pass over every template page, TotalPages# printing celkem. Each page goes to hotova
  // once the next one begins; without hotova the pass only counts the pages and puts nothing
  // on them. With odkladat, the views that print the count are noted, to be filled in by
  // doplnCelkemStran.
  Pruchod prubeh(int celkem, const HotovaStrana* hotova, bool odkladat) {
    hotova_ = hotova;
    odkladat_ = odkladat;
    pasma_.nastavJenVysky(!hotova);
    doplneni_.clear();
    data_.zacniPruchod();
    data_.poloha.celkemStran = celkem;
    strankovac_ = Strankovac{};
    for (const StranaSablony& s : vstup_.sablona->strany) sazejStranuSablony(s);
    predejStranu();
    hotova_ = nullptr;
    return {strankovac_.strana(), data_.ptalSeNaCelkem(), pasma_.celekMeniSazbu()};
  }

  // The noted views of the pages of the last pass filled in with the count.
  void doplnCelkemStran(std::vector<std::unique_ptr<Dokument::Strana>>& strany, int celkem) {
    data_.poloha.celkemStran = celkem;
    for (const Doplneni& d : doplneni_) {
      if (d.sablonaStrany != sablonaStrany_) nastavStranuSablony(*d.sablonaStrany);
      data_.poloha.pasmo = d.pasmo;
      data_.poloha.pasmoSkupiny = d.pasmoSkupiny;
      data_.poloha.strana = d.cisloStrany;
      data_.poloha.radek = d.radek;
      data_.obnovRadkyDotazu(d.radky);
      Prvek& p = strany[size_t(d.strana)]->prvky[d.ceka.prvek];
      pasma_.doplnCelek(*d.ceka.objekt, d.ceka.box, p);
    }
    data_.poloha.pasmo = nullptr;
  }

  // PasmaSkupiny: the pager places the current group's bands through these.
  double radek(int i) override {
    data_.nastavRadek(*skupina_->data, i);
    radek_ = pasma_.vysazej(*skupina_->data);
    return radek_.vyska;
  }
  double hlavicka() override {
    hlavicka_ = pasma_.vysazej(*skupina_->hlavicka);
    return hlavicka_.vyska;
  }
  double paticka() override {
    // The rows are over: a page the footer breaks to repeats no header.
    opakovanaHlavicka_ = nullptr;
    paticka_ = pasma_.vysazej(*skupina_->paticka);
    return paticka_.vyska;
  }
  void umistiHlavicku() override {
    umisti(hlavicka_);
    if (skupina_->hlavicka->opakovatNaNoveStrane) opakovanaHlavicka_ = skupina_->hlavicka;
  }
  void umistiRadek(int i, bool sDetmi) override {
    prvkuPredRadkem_ = strana_->prvky.size();
    umisti(radek_);
    data_.zapisRadekNaStrane(*skupina_->data, i);
    if (sDetmi) vytiskniDite(*skupina_->data);
  }
  void umistiPaticku() override {
    umisti(paticka_);
    vytiskniDite(*skupina_->paticka);
  }
  void odeberRadek(int) override {
    strana_->prvky.resize(prvkuPredRadkem_);
    const int strana = strankovac_.strana() - 1;
    doplneni_.erase(std::remove_if(doplneni_.begin(), doplneni_.end(),
                                   [&](const Doplneni& d) {
                                     return d.strana == strana && d.ceka.prvek >= prvkuPredRadkem_;
                                   }),
                    doplneni_.end());
    data_.odeberRadekZeStrany(*skupina_->data);
  }
  void zalom() override {
    dokonciStranu(false);
    novaStrana();
  }

 private:
  void nastavStranuSablony(const StranaSablony& s) {
    sablonaStrany_ = &s;
    role_ = rozdelRole(s);
    data_.poloha.pasmaDat.clear();
    for (const Skupina& g : role_.skupiny) data_.poloha.pasmaDat.push_back(g.data);
  }

  void sazejStranuSablony(const StranaSablony& s) {
    nastavStranuSablony(s);
    novyOddil_ = true;
    data_.poloha.radek = 0;
    data_.poloha.pasmoSkupiny = nullptr;
    opakovanaHlavicka_ = nullptr;
    novaStrana();
    for (const Skupina& g : role_.skupiny) sazejSkupinu(g);
    if (role_.souhrn && role_.souhrn->tisknout) {
      data_.poloha.pasmoSkupiny = nullptr;
      VysazenePasmo v = pasma_.vysazej(*role_.souhrn);
      if (role_.souhrn->novaStrana && !strankovac_.naZacatku()) zalom(v);
      if (strankovac_.zalomitPred(v.vyska)) zalom(v);
      if (role_.souhrn->dole)
        strankovac_.naY(std::max(strankovac_.y(), strankovac_.dolniMez() - v.vyska));
      umisti(v);
      vytiskniDite(*role_.souhrn);
    }
    dokonciStranu(true);
  }

  void sazejSkupinu(const Skupina& g) {
    const Pasmo& pasmo = *g.data;
    if (!pasmo.tisknout) return;
    skupina_ = &g;
    data_.poloha.pasmoSkupiny = g.data;
    SkupinaPasem s;
    s.radku = data_.pocetRadku(pasmo);
    s.hlavicka = g.hlavicka && g.hlavicka->tisknout;
    s.paticka = g.paticka && g.paticka->tisknout;
    s.hlavickaNaNovouStranu = s.hlavicka && g.hlavicka->novaStrana;
    s.radekNaNovouStranu = pasmo.novaStrana;
    s.drzetPaticku = pasmo.drzetPaticku;
    rozlozSkupinu(strankovac_, *this, s);
    opakovanaHlavicka_ = nullptr;
  }

  void predejStranu() {
    if (strana_ && hotova_) (*hotova_)(std::move(strana_));
    strana_.reset();
  }

  void novaStrana() {
    if (strankovac_.strana() >= kNejviceStran)
      throw ChybaSestavy(QStringLiteral("Sestava by měla víc než %1 stran; nejspíš se některé "
                                        "pásmo nevejde na stránku.")
                             .arg(kNejviceStran));
    predejStranu();
    const StranaSablony& s = *sablonaStrany_;
    zahajujeStranu_ = true;
    strana_ = std::make_unique<Dokument::Strana>();
    strana_->velikost = s.papir;
    RozmeryStrany r;
    r.vyska = s.papir.height();
    r.nahore = s.nahore;
    r.dole = s.dole;
    if (role_.patickaStrany && role_.patickaStrany->tisknout)
      r.paticka = role_.patickaStrany->vyska;
    strankovac_.zacniStranu(r, std::exchange(novyOddil_, false));
    data_.poloha.strana = strankovac_.strana();
    const bool prvni = strankovac_.stranaOddilu() == 1;
    auto tiskni = [&](const Pasmo* p) {
      if (!p || !p->tisknout) return;
      VysazenePasmo v = pasma_.vysazej(*p);
      umisti(v);
      vytiskniDite(*p);
    };
    if (prvni && s.titulPredHlavickou) tiskni(role_.titul);
    if (!prvni || (role_.hlavickaStrany && role_.hlavickaStrany->naPrvniStrane))
      tiskni(role_.hlavickaStrany);
    if (prvni && !s.titulPredHlavickou) tiskni(role_.titul);
    tiskni(role_.hlavickaSloupcu);
    if (opakovanaHlavicka_) tiskni(opakovanaHlavicka_);
    strankovac_.zacniTelo();
    zahajujeStranu_ = false;
  }

  void dokonciStranu(bool posledni) {
    const Pasmo* p = role_.patickaStrany;
    if (!p || !p->tisknout) return;
    if (!tiskneSePaticka({p->naPrvniStrane, p->naPosledniStrane}, strankovac_.stranaOddilu() == 1,
                         posledni))
      return;
    VysazenePasmo v = pasma_.vysazej(*p);
    strankovac_.naY(strankovac_.yPaticky(v.vyska));
    umisti(v);
  }

  // Ends the page and starts the next; the band waiting to be placed is laid out again so
  // that it sees the new page's number.
  void zalom(VysazenePasmo& ceka) {
    dokonciStranu(false);
    novaStrana();
    ceka = pasma_.vysazej(*ceka.pasmo);
  }

  void vytiskniDite(const Pasmo& p) {
    if (p.dite.isEmpty()) return;
    const Pasmo* d = role_.deti.value(p.dite.toLower());
    if (!d || d == &p || !d->tisknout || hloubkaDeti_ >= kNejvetsiVnoreni) return;
    ++hloubkaDeti_;
    VysazenePasmo v = pasma_.vysazej(*d);
    // The bands that start a page take what room they need.
    if (!zahajujeStranu_ && strankovac_.zalomitPred(v.vyska)) zalom(v);
    umisti(v);
    vytiskniDite(*d);
    --hloubkaDeti_;
  }

  // The band at the pen, which moves below it.
  void umisti(VysazenePasmo& v) {
    const double y0 = strankovac_.umisti(v.vyska);
    if (!hotova_) return;
    cekajici_.clear();
    pasma_.umisti(v, *sablonaStrany_, y0, *strana_, odkladat_ ? &cekajici_ : nullptr);
    for (const CekaNaCelek& c : cekajici_)
      doplneni_.push_back({c, sablonaStrany_, v.pasmo, data_.poloha.pasmoSkupiny,
                           strankovac_.strana() - 1, data_.poloha.strana, data_.poloha.radek,
                           data_.radkyDotazu()});
  }

  // A view that waits for TotalPages#: where it stands and what it saw when laid out.
  struct Doplneni {
    CekaNaCelek ceka;
    const StranaSablony* sablonaStrany;
    const Pasmo* pasmo;
    const Pasmo* pasmoSkupiny;
    int strana;  // index of the page
    int cisloStrany, radek;
    std::vector<int> radky;  // each query's current row
  };

  const VstupSazby& vstup_;
  DataSazby data_;
  SazecPasem pasma_;
  Strankovac strankovac_;
  const HotovaStrana* hotova_ = nullptr;
  std::unique_ptr<Dokument::Strana> strana_;
  bool odkladat_ = false;
  std::vector<CekaNaCelek> cekajici_;
  std::vector<Doplneni> doplneni_;

  const StranaSablony* sablonaStrany_ = nullptr;
  Role role_;
  bool novyOddil_ = false;
  const Skupina* skupina_ = nullptr;
  VysazenePasmo radek_, hlavicka_, paticka_;
  size_t prvkuPredRadkem_ = 0;
  const Pasmo* opakovanaHlavicka_ = nullptr;
  int hloubkaDeti_ = 0;
  bool zahajujeStranu_ = false;
};

}  // namespace

std::vector<std::unique_ptr<Dokument::Strana>> vysazej(const VstupSazby& vstup) {
  Sazec sazec(vstup);
  std::vector<std::unique_ptr<Dokument::Strana>> strany;
  const HotovaStrana sber = [&](std::unique_ptr<Dokument::Strana> s) {
    strany.push_back(std::move(s));
  };
  const Pruchod prvni = sazec.prubeh(0, &sber, true);
  // "Page x of y": the views that asked for the count get their values again once it is
  // known. Where such a view grows with its text, the count may move the layout: then the
  // whole report is laid out again with the count, and once more if that changed it.
  if (!prvni.ptalSeNaCelkem) return strany;
  if (!prvni.celekMeniSazbu) {
    sazec.doplnCelkemStran(strany, int(strany.size()));
    return strany;
  }
  int celkem = 0;
  for (int i = 0; i < 2 && celkem != int(strany.size()); ++i) {
    celkem = int(strany.size());
    strany.clear();
    sazec.prubeh(celkem, &sber, false);
  }
  return strany;
}

int vysazejPoStranach(const VstupSazby& vstup,
                      const std::function<void(const Dokument::Strana&)>& hotova) {
  Sazec sazec(vstup);
  // Page x of y: passes that only count the pages (bands laid out for their heights, nothing
  // put on a page) give the count; the last pass hands the pages over with it.
  const bool pocitat = zminujeCelek(*vstup.sablona);
  int celkem = 0;
  if (pocitat) {
    celkem = celkemStran([&](int c) { return sazec.prubeh(c, nullptr, false); });
  }
  const HotovaStrana predej = [&](std::unique_ptr<Dokument::Strana> s) { hotova(*s); };
  const Pruchod p = sazec.prubeh(celkem, &predej, false);
  if (p.ptalSeNaCelkem && !pocitat)
    throw ChybaSestavy(
        QStringLiteral("Sestava se ptá na počet stran výrazem, který šablona neukazuje."));
  return p.stran;
}

}  // namespace report
