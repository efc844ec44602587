#include "report/Sazba.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>

#include "common/Castka.h"
#include "common/Hodiny.h"
#include "common/Pomocne.h"
#include "report/Dotazy.h"
#include "report/KodQr.h"
#include "report/Pisma.h"
#include "report/SazbaTextu.h"
#include "report/Strana.h"

namespace report {

namespace {

constexpr double kTolerance = 1e-6;
constexpr int kNejvetsiVnoreni = 16;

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

struct VysazenyObjekt {
  const Objekt* objekt = nullptr;
  bool naCelkuStran = false;  // its value needs TotalPages#, known only at the end
  double y = 0, vyska = 0;    // in the band, after stretching and shifting
  RadkyTextu radky;
  std::shared_ptr<const MaticeQr> qr;
  QImage obrazek;
};

struct VysazenePasmo {
  const Pasmo* pasmo = nullptr;
  double vyska = 0;
  std::vector<VysazenyObjekt> objekty;
};

bool jeNula(const QVariant& h) {
  switch (h.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return h.toDouble() == 0;
    default:
      return false;
  }
}

bool jeCislo(const QVariant& h) {
  switch (h.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
      return true;
    default:
      return false;
  }
}

bool jeCele(const QVariant& h) {
  const int t = h.typeId();
  return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt ||
         t == QMetaType::ULongLong || t == QMetaType::Bool;
}

// -1, 0, 1 for MIN and MAX: numbers by value, dates by time, anything else as text.
int porovnej(const QVariant& a, const QVariant& b) {
  if (jeCislo(a) && jeCislo(b)) {
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  const bool datumA = a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime;
  const bool datumB = b.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDateTime;
  if (datumA && datumB) {
    const QDateTime x = a.toDateTime(), y = b.toDateTime();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return QString::localeAwareCompare(a.toString(), b.toString());
}

// A variable's text that is a plain integer binds as a number: SQLite compares it with
// text columns as text and with number columns as a number.
QVariant hodnotaKVazbe(const QVariant& h) {
  if (h.typeId() != QMetaType::QString) return h;
  const QString t = h.toString();
  if (t.isEmpty() || t.size() > 18) return h;
  const bool zaporne = t.startsWith(u'-');
  const QStringView cislice = QStringView(t).mid(zaporne ? 1 : 0);
  if (cislice.isEmpty() || (cislice.size() > 1 && cislice[0] == u'0')) return h;
  for (const QChar c : cislice)
    if (c < u'0' || c > u'9') return h;
  return t.toLongLong();
}

class Sazec final : public KontextVyrazu {
 public:
  explicit Sazec(const VstupSazby& vstup) : vstup_(vstup) {
    // The first variable of a name letter case aside; a name as written finds it without
    // folding the case.
    const auto& promenne = *vstup.promenne;
    for (int i = 0; i < int(promenne.size()); ++i) {
      const QString& j = promenne[size_t(i)].jmeno;
      if (!promenneMale_.contains(j.toLower())) promenneMale_.insert(j.toLower(), i);
      if (!promenneTak_.contains(j)) promenneTak_.insert(j, promenneMale_.value(j.toLower()));
    }
    for (const Dotaz& d : vstup.sablona->dotazy) zdroje_.push_back({&d, std::nullopt, 0, false});
  }

  std::vector<std::unique_ptr<Dokument::Strana>> sazej() {
    prubeh();
    // "Page x of y": the views that asked for the count get their values again once it is
    // known. Where such a view grows with its text, the count may move the layout: then the
    // whole report is laid out again with the count, and once more if that changed it.
    if (ptalSeNaCelkem_ && !celekMeniSazbu_) {
      celkemStran_ = int(strany_.size());
      doplnCelkemStran();
      return std::move(strany_);
    }
    for (int i = 0; i < 2 && ptalSeNaCelkem_ && celkemStran_ != int(strany_.size()); ++i) {
      celkemStran_ = int(strany_.size());
      prubeh();
    }
    return std::move(strany_);
  }

  std::optional<QVariant> promenna(const QString& jmeno) const override {
    int index = promenneTak_.value(jmeno, -1);
    if (index < 0) index = promenneMale_.value(jmeno.toLower(), -1);
    if (index < 0) return std::nullopt;
    const Promenna& p = (*vstup_.promenne)[size_t(index)];
    if (!p.vyraz) return QVariant(p.hodnota);
    return hodnotaSablonovePromenne(p);
  }

  std::optional<QVariant> pole(const QString& dataset, const QString& jmeno) const override {
    // An expression asks with the same strings row after row: the pair of their data
    // pointers finds the column without hashing the names. The entry keeps both strings,
    // so their memory cannot pass to other names while it is cached.
    const auto klic = std::make_pair(dataset.constData(), jmeno.constData());
    auto i = polePodleUkazatele_.constFind(klic);
    if (i == polePodleUkazatele_.constEnd() || i->dataset.size() != dataset.size() ||
        i->pole.size() != jmeno.size()) {
      if (polePodleUkazatele_.size() > 4096) polePodleUkazatele_.clear();
      UlozenePole u{dataset, jmeno, zdroj(dataset), -1};
      if (u.zdroj) u.sloupec = data(*u.zdroj).sloupec(jmeno);
      i = polePodleUkazatele_.insert(klic, u);
    }
    Zdroj* z = i->zdroj;
    if (!z || i->sloupec < 0) return std::nullopt;
    const DataDotazu& d = *z->data;
    if (z->radek < 0 || z->radek >= d.radku) return QVariant();
    return d.hodnota(z->radek, i->sloupec);
  }

  std::optional<QVariant> systemova(const QString& jmeno) const override {
    auto je = [&](const char* a) {
      return jmeno.compare(QLatin1String(a), Qt::CaseInsensitive) == 0;
    };
    if (je("Page#") || je("Page")) return QVariant(cisloStrany_);
    if (je("TotalPages#") || je("TotalPages")) {
      ptalSeNaCelkem_ = true;
      objektChceCelek_ = true;
      return QVariant(celkemStran_);
    }
    if (je("Line#") || je("Line")) return QVariant(radek_);
    if (je("Date")) return QVariant(Hodiny::dnes());
    if (je("Time")) return QVariant(Hodiny::ted().time());
    return std::nullopt;
  }

  QVariant agregace(const QString& funkce, const Vyraz& vyraz, const QString& jmenoPasma) override;

 private:
  struct Zdroj {
    const Dotaz* dotaz;
    std::optional<DataDotazu> data;
    int radek;
    bool nacita;
  };

  Zdroj* zdroj(const QString& jmeno) const {
    if (const auto i = zdrojePodleJmena_.constFind(jmeno); i != zdrojePodleJmena_.constEnd())
      return i.value();
    const Dotaz* d = vstup_.sablona->dotaz(jmeno);
    Zdroj* z = nullptr;
    for (Zdroj& k : zdroje_)
      if (k.dotaz == d) z = &k;
    zdrojePodleJmena_.insert(jmeno, z);
    return z;
  }

  // The query's rows, read at the first need.
  const DataDotazu& data(Zdroj& z) const {
    if (z.data) return *z.data;
    if (z.nacita)
      throw ChybaSestavy(
          QStringLiteral("Dotaz „%1“ potřebuje k parametrům sám sebe.").arg(z.dotaz->jmeno));
    if (!vstup_.pripojeni) {
      z.data = DataDotazu{};
      return *z.data;
    }
    z.nacita = true;
    try {
      z.data = spustDotaz(*vstup_.pripojeni, z.dotaz->jmeno, z.dotaz->sql,
                          [&](const QString& p) { return hodnotaParametru(*z.dotaz, p); });
    } catch (...) {
      z.nacita = false;
      throw;
    }
    z.nacita = false;
    z.radek = 0;
    return *z.data;
  }

  QVariant hodnotaParametru(const Dotaz& d, const QString& jmeno) const {
    for (const auto& [nazev, vyraz] : d.parametry) {
      if (nazev.compare(jmeno, Qt::CaseInsensitive) != 0 || vyraz.isEmpty()) continue;
      try {
        return hodnotaKVazbe(Vyraz::preloz(vyraz).vyhodnot(const_cast<Sazec&>(*this)));
      } catch (const ChybaVyrazu& e) {
        throw ChybaSestavy(
            QStringLiteral("Parametr „%1“ dotazu „%2“: %3").arg(jmeno, d.jmeno, e.text()));
      }
    }
    if (const auto h = promenna(jmeno)) return hodnotaKVazbe(*h);
    throw ChybaSestavy(QStringLiteral("Dotaz „%1“: parametr :%2 nemá hodnotu; není to proměnná "
                                      "sestavy ani parametr dotazu.")
                           .arg(d.jmeno, jmeno));
  }

  QVariant hodnotaSablonovePromenne(const Promenna& p) const {
    const QString t = p.hodnota.trimmed();
    if (t.size() >= 2 && t.startsWith(u'\'') && t.endsWith(u'\'') &&
        !t.mid(1, t.size() - 2).contains(u'\''))
      return t.mid(1, t.size() - 2);
    if (t.isEmpty()) return QString();
    if (vnoreniPromennych_ >= kNejvetsiVnoreni)
      throw ChybaVyrazu(QStringLiteral("Proměnná „%1“ se odkazuje sama na sebe.").arg(p.jmeno));
    ++vnoreniPromennych_;
    try {
      QVariant v = Vyraz::preloz(t).vyhodnot(const_cast<Sazec&>(*this));
      --vnoreniPromennych_;
      return v;
    } catch (...) {
      --vnoreniPromennych_;
      throw;
    }
  }

  // Layout of one run over all template pages.
  void prubeh() {
    strany_.clear();
    doplneni_.clear();
    cisloStrany_ = 0;
    agregaceCache_.clear();
    radkyNaStrane_.clear();
    for (Zdroj& z : zdroje_) z.radek = 0;
    for (const StranaSablony& s : vstup_.sablona->strany) sazejStranuSablony(s);
  }

  void sazejStranuSablony(const StranaSablony& s) {
    sablonaStrany_ = &s;
    role_ = rozdelRole(s);
    stranaSablony_ = 0;
    radek_ = 0;
    opakovanaHlavicka_ = nullptr;
    aktualniSkupina_ = nullptr;
    novaStrana();
    for (const Skupina& g : role_.skupiny) sazejSkupinu(g);
    if (role_.souhrn && role_.souhrn->tisknout) {
      aktualniSkupina_ = nullptr;
      VysazenePasmo v = vysazejPasmo(*role_.souhrn);
      if (role_.souhrn->novaStrana && y_ > zacatekTela_ + kTolerance) zalom(v);
      if (y_ + v.vyska > dolniMez_ + kTolerance && y_ > zacatekTela_ + kTolerance) zalom(v);
      if (role_.souhrn->dole) y_ = std::max(y_, dolniMez_ - v.vyska);
      umisti(v);
      vytiskniDite(*role_.souhrn);
    }
    dokonciStranu(true);
  }

  void novaStrana() {
    if (int(strany_.size()) >= kNejviceStran)
      throw ChybaSestavy(QStringLiteral("Sestava by měla víc než %1 stran; nejspíš se některé "
                                        "pásmo nevejde na stránku.")
                             .arg(kNejviceStran));
    const StranaSablony& s = *sablonaStrany_;
    zahajujeStranu_ = true;
    auto strana = std::make_unique<Dokument::Strana>();
    strana->velikost = s.papir;
    strana_ = strana.get();
    strany_.push_back(std::move(strana));
    ++cisloStrany_;
    ++stranaSablony_;
    y_ = s.nahore;
    dolniMez_ = s.papir.height() - s.dole;
    if (role_.patickaStrany && role_.patickaStrany->tisknout)
      dolniMez_ -= role_.patickaStrany->vyska;
    const bool prvni = stranaSablony_ == 1;
    auto tiskni = [&](const Pasmo* p) {
      if (!p || !p->tisknout) return;
      VysazenePasmo v = vysazejPasmo(*p);
      umisti(v);
      vytiskniDite(*p);
    };
    if (prvni && s.titulPredHlavickou) tiskni(role_.titul);
    if (!prvni || (role_.hlavickaStrany && role_.hlavickaStrany->naPrvniStrane))
      tiskni(role_.hlavickaStrany);
    if (prvni && !s.titulPredHlavickou) tiskni(role_.titul);
    tiskni(role_.hlavickaSloupcu);
    if (opakovanaHlavicka_) tiskni(opakovanaHlavicka_);
    zacatekTela_ = y_;
    zahajujeStranu_ = false;
  }

  void dokonciStranu(bool posledni) {
    const Pasmo* p = role_.patickaStrany;
    if (!p || !p->tisknout) return;
    if (posledni && !p->naPosledniStrane) return;
    if (stranaSablony_ == 1 && !p->naPrvniStrane) return;
    VysazenePasmo v = vysazejPasmo(*p);
    y_ = sablonaStrany_->papir.height() - sablonaStrany_->dole - v.vyska;
    umisti(v);
  }

  // Ends the page and starts the next; the band waiting to be placed is laid out again so
  // that it sees the new page's number.
  void zalom(VysazenePasmo& ceka) {
    dokonciStranu(false);
    novaStrana();
    ceka = vysazejPasmo(*ceka.pasmo);
  }

  bool vejdeSe(double vyska) const { return y_ + vyska <= dolniMez_ + kTolerance; }
  bool naZacatku() const { return y_ <= zacatekTela_ + kTolerance; }

  void vytiskniDite(const Pasmo& p) {
    if (p.dite.isEmpty()) return;
    const Pasmo* d = role_.deti.value(p.dite.toLower());
    if (!d || d == &p || !d->tisknout || hloubkaDeti_ >= kNejvetsiVnoreni) return;
    ++hloubkaDeti_;
    VysazenePasmo v = vysazejPasmo(*d);
    // The bands that start a page take what room they need.
    if (!zahajujeStranu_ && !vejdeSe(v.vyska) && !naZacatku()) zalom(v);
    umisti(v);
    vytiskniDite(*d);
    --hloubkaDeti_;
  }

  int pocetRadku(const Pasmo& pasmo) {
    if (pasmo.dataset.isEmpty()) return pasmo.pocetRadku;
    Zdroj* z = zdroj(pasmo.dataset);
    if (!z) {
      const QString druh = vstup_.sablona->objekty.value(pasmo.dataset.toLower());
      throw ChybaSestavy(QStringLiteral("Pásmo „%1“ čte data z „%2“, ale to %3.")
                             .arg(pasmo.jmeno, pasmo.dataset,
                                  druh.isEmpty()
                                      ? QStringLiteral("v šabloně není")
                                      : QStringLiteral("není dotaz (je to %1)").arg(druh)));
    }
    return data(*z).radku;
  }

  void nastavRadek(const Pasmo& pasmo, int i) {
    radek_ = i + 1;
    if (!pasmo.dataset.isEmpty())
      if (Zdroj* z = zdroj(pasmo.dataset)) z->radek = i;
  }

  void sazejSkupinu(const Skupina& g) {
    const Pasmo& pasmo = *g.data;
    if (!pasmo.tisknout) return;
    aktualniSkupina_ = &g;
    const int n = pocetRadku(pasmo);
    size_t prvkuPredRadkem = 0;
    double yPredRadkem = 0;
    const Dokument::Strana* stranaRadku = nullptr;
    for (int i = 0; i < n; ++i) {
      nastavRadek(pasmo, i);
      VysazenePasmo v = vysazejPasmo(pasmo);
      if (i == 0 && g.hlavicka && g.hlavicka->tisknout) {
        // A header does not stay alone at the foot of a page.
        VysazenePasmo h = vysazejPasmo(*g.hlavicka);
        if ((!vejdeSe(h.vyska + v.vyska) && !naZacatku()) ||
            (g.hlavicka->novaStrana && !naZacatku())) {
          zalom(h);
          v = vysazejPasmo(pasmo);
        }
        umisti(h);
        if (g.hlavicka->opakovatNaNoveStrane) opakovanaHlavicka_ = g.hlavicka;
      }
      if ((pasmo.novaStrana && i > 0 && !naZacatku()) || (!vejdeSe(v.vyska) && !naZacatku()))
        zalom(v);
      prvkuPredRadkem = strana_->prvky.size();
      yPredRadkem = y_;
      stranaRadku = strana_;
      umisti(v);
      zapisRadekNaStrane(pasmo, i);
      vytiskniDite(pasmo);
    }
    opakovanaHlavicka_ = nullptr;
    if (n == 0 || !g.paticka || !g.paticka->tisknout) return;
    VysazenePasmo p = vysazejPasmo(*g.paticka);
    if (!vejdeSe(p.vyska) && !naZacatku()) {
      // KeepFooter: the last row goes to the next page with the footer, unless it was
      // alone on its page.
      const bool presunout =
          pasmo.drzetPaticku && yPredRadkem > zacatekTela_ + kTolerance && stranaRadku == strana_;
      if (presunout) {
        strana_->prvky.resize(prvkuPredRadkem);
        y_ = yPredRadkem;
        odeberRadekZeStrany(pasmo);
        dokonciStranu(false);
        novaStrana();
        nastavRadek(pasmo, n - 1);
        VysazenePasmo v = vysazejPasmo(pasmo);
        umisti(v);
        zapisRadekNaStrane(pasmo, n - 1);
        p = vysazejPasmo(*g.paticka);
      } else {
        zalom(p);
      }
    }
    umisti(p);
    vytiskniDite(*g.paticka);
  }

  void zapisRadekNaStrane(const Pasmo& pasmo, int i) {
    auto& r = radkyNaStrane_[{cisloStrany_, &pasmo}];
    if (r.second == 0) r.first = i;
    r.second = i + 1;
  }

  void odeberRadekZeStrany(const Pasmo& pasmo) {
    auto i = radkyNaStrane_.find({cisloStrany_, &pasmo});
    if (i == radkyNaStrane_.end()) return;
    if (--i.value().second <= i.value().first) radkyNaStrane_.erase(i);
  }

  // The views of a band with their values and the heights they grow to.
  VysazenePasmo vysazejPasmo(const Pasmo& p) {
    VysazenePasmo v;
    v.pasmo = &p;
    v.vyska = p.vyska;
    const Pasmo* predchozi = aktualniPasmo_;
    aktualniPasmo_ = &p;
    v.objekty.reserve(p.objekty.size());
    bool narostlo = false;
    for (const Objekt& o : p.objekty) {
      if (!o.tisknout) continue;
      VysazenyObjekt vo;
      vo.objekt = &o;
      vo.y = o.y;
      vo.vyska = o.vyska;
      objektChceCelek_ = false;
      switch (o.druh) {
        case DruhObjektu::Text: {
          vo.radky = rozlamText(rozvin(o), o, o.sirka, rez(o));
          if (objektChceCelek_ && o.natahovani == Natahovani::PodleTextu) celekMeniSazbu_ = true;
          if (o.natahovani == Natahovani::PodleTextu) {
            const double potreba = vo.radky.vyska(o);
            if (potreba > vo.vyska + kTolerance) {
              vo.vyska = potreba;
              narostlo = true;
            }
          }
          break;
        }
        case DruhObjektu::KodQr:
          vo.qr = zakodujQr(obsahKodu(o), o.urovenOpravy, o.jmeno);
          break;
        case DruhObjektu::Obrazek:
          vo.obrazek = obrazek(o);
          break;
        case DruhObjektu::Cara:
        case DruhObjektu::Tvar:
          break;
      }
      vo.naCelkuStran = objektChceCelek_;
      v.objekty.push_back(std::move(vo));
    }
    aktualniPasmo_ = predchozi;
    if (narostlo) posunANatahni(v);
    for (VysazenyObjekt& vo : v.objekty)
      if (vo.objekt->natahovani == Natahovani::DoVyskyPasma)
        vo.vyska = std::max(vo.vyska, v.vyska - vo.y);
    return v;
  }

  // Views below one that grew move down with it; the band grows to hold them all.
  static void posunANatahni(VysazenePasmo& v) {
    std::vector<size_t> poradi(v.objekty.size());
    for (size_t i = 0; i < poradi.size(); ++i) poradi[i] = i;
    std::stable_sort(poradi.begin(), poradi.end(), [&](size_t a, size_t b) {
      return v.objekty[a].objekt->y < v.objekty[b].objekt->y;
    });
    std::vector<double> posun(v.objekty.size(), 0);
    for (size_t bi = 0; bi < poradi.size(); ++bi) {
      VysazenyObjekt& b = v.objekty[poradi[bi]];
      const Objekt& ob = *b.objekt;
      if (!ob.posouvat) continue;
      double nejvic = 0;
      for (size_t ai = 0; ai < bi; ++ai) {
        const VysazenyObjekt& a = v.objekty[poradi[ai]];
        const Objekt& oa = *a.objekt;
        const bool nad = oa.y + oa.vyska <= ob.y + kTolerance;
        const bool prekryv = oa.x < ob.x + ob.sirka && ob.x < oa.x + oa.sirka;
        if (nad && prekryv) nejvic = std::max(nejvic, posun[poradi[ai]] + (a.vyska - oa.vyska));
      }
      posun[poradi[bi]] = nejvic;
      b.y = ob.y + nejvic;
    }
    for (const VysazenyObjekt& o : v.objekty)
      if (o.objekt->natahovani != Natahovani::DoVyskyPasma)
        v.vyska = std::max(v.vyska, o.y + o.vyska);
  }

  // The band at the current height of the page.
  void umisti(VysazenePasmo& v) {
    aktualniPasmoUmisteni_ = v.pasmo;
    const double x0 = sablonaStrany_->vlevo + v.pasmo->x;
    const double y0 = y_;
    auto& prvky = strana_->prvky;
    if (v.pasmo->vypln) {
      const double sirka = v.pasmo->sirka > 0 ? v.pasmo->sirka
                                              : sablonaStrany_->papir.width() -
                                                    sablonaStrany_->vlevo - sablonaStrany_->vpravo;
      Prvek p;
      p.r = QRectF(x0, y0, sirka, v.vyska);
      p.vypln = v.pasmo->vypln;
      prvky.push_back(std::move(p));
    }
    for (VysazenyObjekt& vo : v.objekty) {
      const Objekt& o = *vo.objekt;
      const QRectF box(x0 + o.x, y0 + vo.y, o.sirka, vo.vyska);
      switch (o.druh) {
        case DruhObjektu::Text:
          umistiText(vo, box);
          break;
        case DruhObjektu::Cara: {
          Prvek p;
          p.druh = Prvek::Druh::Cara;
          const double vyska = o.natahovani == Natahovani::DoVyskyPasma ? vo.vyska : o.vyska;
          p.r = QRectF(box.topLeft(), QPointF(box.left() + o.sirka, box.top() + vyska));
          pero(p, o.ramecek);
          prvky.push_back(std::move(p));
          break;
        }
        case DruhObjektu::Tvar:
          umistiTvar(o, box);
          break;
        case DruhObjektu::Obrazek:
          umistiObrazek(o, vo.obrazek, box);
          break;
        case DruhObjektu::KodQr: {
          if (!vo.qr || vo.qr->rozmer <= 0) break;
          if (o.vypln) {
            Prvek pozadi;
            pozadi.r = box;
            pozadi.vypln = o.vypln;
            prvky.push_back(std::move(pozadi));
          }
          if (vo.naCelkuStran) odlozDoplneni(o, box);
          Prvek p;
          p.druh = Prvek::Druh::Qr;
          p.r = ctverecQr(o, box, vo.qr->rozmer);
          p.qr = vo.qr;
          p.barvaQr = o.pismo.barva;
          prvky.push_back(std::move(p));
          break;
        }
      }
    }
    y_ += v.vyska;
  }

  // The symbol with its quiet zone fills the largest square at the box's top left corner.
  static QRectF ctverecQr(const Objekt& o, const QRectF& box, int rozmer) {
    const double strana = std::min(box.width(), box.height());
    const double modul = strana / (rozmer + 2 * o.tichaZona);
    return QRectF(box.left() + o.tichaZona * modul, box.top() + o.tichaZona * modul, rozmer * modul,
                  rozmer * modul);
  }

  static void pero(Prvek& p, const Ramecek& r) {
    p.barvaCary = r.barva;
    p.sirkaCary = r.sirkaMm;
    p.styl = r.styl;
  }

  void umistiText(VysazenyObjekt& vo, const QRectF& box) {
    const Objekt& o = *vo.objekt;
    auto& prvky = strana_->prvky;
    if (o.vypln) {
      Prvek p;
      p.r = box;
      p.vypln = o.vypln;
      prvky.push_back(std::move(p));
    }
    if (vo.naCelkuStran) odlozDoplneni(o, box);
    if (vo.radky.radku > 0 || vo.naCelkuStran) {
      Prvek p;
      p.druh = Prvek::Druh::Text;
      p.r = box;
      p.text = report::umistiText(std::move(vo.radky), o, box);
      prvky.push_back(std::move(p));
    }
    ramecek(o.ramecek, box);
  }

  void ramecek(const Ramecek& r, const QRectF& box) {
    if (r.strany == 0 || r.sirkaMm <= 0) return;
    auto cara = [&](QPointF a, QPointF b) {
      Prvek p;
      p.druh = Prvek::Druh::Cara;
      p.r = QRectF(a, b);
      pero(p, r);
      strana_->prvky.push_back(std::move(p));
    };
    if (r.strany & Ramecek::Vlevo) cara(box.topLeft(), box.bottomLeft());
    if (r.strany & Ramecek::Vpravo) cara(box.topRight(), box.bottomRight());
    if (r.strany & Ramecek::Nahore) cara(box.topLeft(), box.topRight());
    if (r.strany & Ramecek::Dole) cara(box.bottomLeft(), box.bottomRight());
  }

  void umistiTvar(const Objekt& o, const QRectF& box) {
    Prvek p;
    p.r = box;
    p.vypln = o.vypln;
    pero(p, o.ramecek);
    switch (o.tvar) {
      case DruhTvaru::Obdelnik:
        p.druh = Prvek::Druh::Obdelnik;
        break;
      case DruhTvaru::ZaoblenyObdelnik:
        p.druh = Prvek::Druh::ZaoblenyObdelnik;
        p.zaobleni = std::min({o.zaobleni, box.width() / 2, box.height() / 2});
        break;
      case DruhTvaru::Elipsa:
        p.druh = Prvek::Druh::Elipsa;
        break;
      case DruhTvaru::Trojuhelnik:
        p.druh = Prvek::Druh::Mnohouhelnik;
        p.body = {QPointF(box.center().x(), box.top()), box.bottomRight(), box.bottomLeft()};
        break;
      case DruhTvaru::Uhlopricka1:
        p.druh = Prvek::Druh::Cara;
        p.vypln.reset();
        p.r = QRectF(box.bottomLeft(), box.topRight());
        break;
      case DruhTvaru::Uhlopricka2:
        p.druh = Prvek::Druh::Cara;
        p.vypln.reset();
        break;
    }
    strana_->prvky.push_back(std::move(p));
  }

  void umistiObrazek(const Objekt& o, const QImage& obr, const QRectF& box) {
    if (o.vypln) {
      Prvek p;
      p.r = box;
      p.vypln = o.vypln;
      strana_->prvky.push_back(std::move(p));
    }
    if (!obr.isNull() && obr.width() > 0 && obr.height() > 0) {
      QSizeF velikost(obr.width() * kMmNaPixel, obr.height() * kMmNaPixel);
      if (o.roztahnout) {
        velikost = box.size();
        if (o.zachovatPomer)
          velikost = QSizeF(obr.width(), obr.height()).scaled(box.size(), Qt::KeepAspectRatio);
      }
      QPointF roh = box.topLeft();
      if (o.naStred)
        roh = QPointF(box.center().x() - velikost.width() / 2,
                      box.center().y() - velikost.height() / 2);
      Prvek p;
      p.druh = Prvek::Druh::Obrazek;
      p.r = QRectF(roh, velikost);
      p.obrazek = obr;
      strana_->prvky.push_back(std::move(p));
    }
    ramecek(o.ramecek, box);
  }

  QImage obrazek(const Objekt& o) {
    if (const auto i = obrazky_.constFind(&o); i != obrazky_.constEnd()) return i.value();
    QImage obr;
    if (!o.obrazek.isEmpty()) obr.loadFromData(o.obrazek);
    if (obr.isNull() && !o.souborObrazku.isEmpty()) {
      const QFileInfo f(QDir(vstup_.slozkaSablony), o.souborObrazku);
      if (f.isFile()) obr.load(f.filePath());
    }
    obrazky_.insert(&o, obr);
    return obr;
  }

  // A memo's text: its [expressions] replaced by their values.
  QString rozvin(const Objekt& o) {
    if (!o.vyrazy || !o.text.contains(u'[')) return o.text;
    try {
      if (const Vyraz* cely = celyVyraz(o)) {
        const QVariant h = cely->vyhodnot(*this);
        if (o.skrytNuly && jeNula(h)) return {};
        return NaText(h, o.format);
      }
      return RozvinText(o.text, *this, o.format);
    } catch (const ChybaVyrazu& e) {
      throw ChybaSestavy(QStringLiteral("Objekt „%1“: %2").arg(o.jmeno, e.text()));
    }
  }

  // A text that is one bracketed expression is parsed once per report.
  const Vyraz* celyVyraz(const Objekt& o) {
    auto i = celeVyrazy_.find(&o);
    if (i == celeVyrazy_.end()) {
      std::optional<Vyraz> v;
      const QString& t = o.text;
      if (t.size() >= 2 && t.front() == u'[' && t.back() == u']' && t.count(u'[') == 1 &&
          t.count(u']') == 1)
        v = Vyraz::preloz(t.mid(1, t.size() - 2));
      i = celeVyrazy_.insert(&o, v);
    }
    return i.value() ? &*i.value() : nullptr;
  }

  QString obsahKodu(const Objekt& o) {
    try {
      if (!o.vyrazKodu.isEmpty()) {
        auto i = vyrazyKodu_.find(&o);
        if (i == vyrazyKodu_.end()) i = vyrazyKodu_.insert(&o, Vyraz::preloz(o.vyrazKodu));
        return NaText(i.value().vyhodnot(*this));
      }
      if (!o.text.contains(u'[')) return o.text;
      return RozvinText(o.text, *this);
    } catch (const ChybaVyrazu& e) {
      throw ChybaSestavy(QStringLiteral("Objekt „%1“: %2").arg(o.jmeno, e.text()));
    }
  }

  // A view that waits for TotalPages#: where it stands and what it saw when laid out.
  struct Doplneni {
    const Objekt* objekt;
    const StranaSablony* sablonaStrany;
    const Pasmo* pasmo;
    const Skupina* skupina;
    int strana;    // index of the page
    size_t prvek;  // index of its element on the page
    QRectF box;
    int cisloStrany, radek;
    std::vector<int> radky;  // each query's current row
  };

  void odlozDoplneni(const Objekt& o, const QRectF& box) {
    Doplneni d{&o,
               sablonaStrany_,
               aktualniPasmoUmisteni_,
               aktualniSkupina_,
               int(strany_.size()) - 1,
               strana_->prvky.size(),
               box,
               cisloStrany_,
               radek_,
               {}};
    for (const Zdroj& z : zdroje_) d.radky.push_back(z.radek);
    doplneni_.push_back(std::move(d));
  }

  void doplnCelkemStran() {
    for (const Doplneni& d : doplneni_) {
      if (d.sablonaStrany != sablonaStrany_) {
        sablonaStrany_ = d.sablonaStrany;
        role_ = rozdelRole(*sablonaStrany_);
      }
      aktualniPasmo_ = d.pasmo;
      aktualniSkupina_ = d.skupina;
      cisloStrany_ = d.cisloStrany;
      radek_ = d.radek;
      for (size_t i = 0; i < zdroje_.size(); ++i) zdroje_[i].radek = d.radky[i];
      Prvek& p = strany_[size_t(d.strana)]->prvky[d.prvek];
      const Objekt& o = *d.objekt;
      if (o.druh == DruhObjektu::Text) {
        p.text = report::umistiText(rozlamText(rozvin(o), o, o.sirka, rez(o)), o, d.box);
      } else if (o.druh == DruhObjektu::KodQr) {
        p.qr = zakodujQr(obsahKodu(o), o.urovenOpravy, o.jmeno);
        if (p.qr->rozmer > 0) p.r = ctverecQr(o, d.box, p.qr->rozmer);
      }
    }
    aktualniPasmo_ = nullptr;
  }

  Rez& rez(const Objekt& o) {
    auto i = rezy_.constFind(&o);
    if (i == rezy_.constEnd()) i = rezy_.insert(&o, &Pisma::pro(o.pismo));
    return *i.value();
  }

  const Pasmo* pasmoDat(const QString& jmeno) const {
    if (!jmeno.trimmed().isEmpty()) {
      for (const Skupina& g : role_.skupiny)
        if (g.data->jmeno.compare(jmeno.trimmed(), Qt::CaseInsensitive) == 0) return g.data;
      throw ChybaVyrazu(QStringLiteral("„%1“ není pásmo dat této stránky šablony.").arg(jmeno));
    }
    if (aktualniPasmo_ && aktualniPasmo_->druh == DruhPasma::Data) return aktualniPasmo_;
    if (aktualniSkupina_) return aktualniSkupina_->data;
    if (!role_.skupiny.empty()) return role_.skupiny.front().data;
    throw ChybaVyrazu(QStringLiteral("Souhrnná funkce nemá pásmo dat, přes které by počítala."));
  }

  const VstupSazby& vstup_;
  QHash<QString, int> promenneTak_, promenneMale_;
  mutable std::vector<Zdroj> zdroje_;
  mutable QHash<QString, Zdroj*> zdrojePodleJmena_;
  struct UlozenePole {
    QString dataset, pole;
    Zdroj* zdroj;
    int sloupec;
  };
  mutable QHash<std::pair<const QChar*, const QChar*>, UlozenePole> polePodleUkazatele_;
  mutable int vnoreniPromennych_ = 0;
  mutable bool ptalSeNaCelkem_ = false;
  mutable bool objektChceCelek_ = false;
  bool celekMeniSazbu_ = false;
  std::vector<Doplneni> doplneni_;
  const Pasmo* aktualniPasmoUmisteni_ = nullptr;
  QHash<const Objekt*, Rez*> rezy_;

  const StranaSablony* sablonaStrany_ = nullptr;
  Role role_;
  std::vector<std::unique_ptr<Dokument::Strana>> strany_;
  Dokument::Strana* strana_ = nullptr;
  int cisloStrany_ = 0, celkemStran_ = 0, stranaSablony_ = 0;
  int radek_ = 0;
  double y_ = 0, dolniMez_ = 0, zacatekTela_ = 0;
  const Pasmo* opakovanaHlavicka_ = nullptr;
  const Skupina* aktualniSkupina_ = nullptr;
  const Pasmo* aktualniPasmo_ = nullptr;
  int hloubkaDeti_ = 0;
  bool zahajujeStranu_ = false;
  int hloubkaAgregaci_ = 0;
  // (page, data band) -> the rows [first, end) printed on that page
  QHash<std::pair<int, const Pasmo*>, std::pair<int, int>> radkyNaStrane_;
  QHash<QString, QVariant> agregaceCache_;
  QHash<const Objekt*, std::optional<Vyraz>> celeVyrazy_;
  QHash<const Objekt*, Vyraz> vyrazyKodu_;
  QHash<const Objekt*, QImage> obrazky_;
};

QVariant Sazec::agregace(const QString& funkce, const Vyraz& vyraz, const QString& jmenoPasma) {
  const Pasmo* data = pasmoDat(jmenoPasma);
  const QString f = funkce.trimmed().toUpper();
  if (f != u"SUM" && f != u"COUNT" && f != u"MIN" && f != u"MAX" && f != u"AVG")
    throw ChybaVyrazu(QStringLiteral("Neznámá souhrnná funkce %1.").arg(funkce));
  // In the page footer a sum counts the rows of its page, elsewhere all rows of the band.
  const bool zaStranu = aktualniPasmo_ && aktualniPasmo_->druh == DruhPasma::PatickaStrany;
  int od = 0, do_ = pocetRadku(*data);
  if (zaStranu) {
    const auto r = radkyNaStrane_.value({cisloStrany_, data}, {0, 0});
    od = r.first;
    do_ = r.second;
  }
  const QString klic = QStringLiteral("%1\x1f%2\x1f%3\x1f%4\x1f%5")
                           .arg(f, vyraz.text())
                           .arg(quintptr(data))
                           .arg(od)
                           .arg(do_);
  if (const auto i = agregaceCache_.constFind(klic); i != agregaceCache_.constEnd())
    return i.value();
  if (hloubkaAgregaci_ >= kNejvetsiVnoreni)
    throw ChybaVyrazu(QStringLiteral("Souhrnné funkce jsou vnořené příliš hluboko."));

  Zdroj* z = data->dataset.isEmpty() ? nullptr : zdroj(data->dataset);
  const int puvodniRadek = z ? z->radek : 0;
  const int puvodniLine = radek_;
  const Pasmo* puvodniPasmo = aktualniPasmo_;
  ++hloubkaAgregaci_;
  // Money sums exactly in ten-thousandths; other numbers in long double.
  qint64 cele = 0;
  Castka penize;
  long double soucet = 0;
  bool vseCele = true, vseDesetitisiciny = true;
  qint64 pocet = 0;
  QVariant extrem;
  try {
    aktualniPasmo_ = data;
    for (int i = od; i < do_; ++i) {
      if (z) z->radek = i;
      radek_ = i + 1;
      const QVariant h = vyraz.vyhodnot(*this);
      if (h.isNull() || !h.isValid()) continue;
      ++pocet;
      if (f == u"MIN" || f == u"MAX") {
        if (!extrem.isValid() || (f == u"MIN" ? porovnej(h, extrem) < 0 : porovnej(h, extrem) > 0))
          extrem = h;
        continue;
      }
      if (f == u"COUNT") continue;
      bool ok = true;
      const double d = jeCislo(h) ? h.toDouble() : h.toString().replace(u',', u'.').toDouble(&ok);
      if (!ok) continue;
      soucet += d;
      if (jeCele(h)) {
        cele += h.toLongLong();
        penize += Castka::zDesetitisicin(h.toLongLong()) * 10000;
      } else {
        vseCele = false;
        const long double x = static_cast<long double>(d) * 10000.0L;
        const long double zaokrouhleno = std::round(x);
        if (std::fabs(x - zaokrouhleno) > 1e-6L || std::fabs(zaokrouhleno) > 9e17L)
          vseDesetitisiciny = false;
        else
          penize += Castka::zDesetitisicin(qint64(zaokrouhleno));
      }
    }
  } catch (...) {
    if (z) z->radek = puvodniRadek;
    radek_ = puvodniLine;
    aktualniPasmo_ = puvodniPasmo;
    --hloubkaAgregaci_;
    throw;
  }
  if (z) z->radek = puvodniRadek;
  radek_ = puvodniLine;
  aktualniPasmo_ = puvodniPasmo;
  --hloubkaAgregaci_;

  QVariant v;
  if (f == u"COUNT") {
    v = pocet;
  } else if (f == u"MIN" || f == u"MAX") {
    v = extrem;
  } else {
    QVariant suma = vseCele             ? QVariant(cele)
                    : vseDesetitisiciny ? QVariant(double(penize.desetitisiciny()) / 10000.0)
                                        : QVariant(double(soucet));
    if (f == u"SUM") {
      v = suma;
    } else {
      v = pocet == 0 ? QVariant() : QVariant(suma.toDouble() / double(pocet));
    }
  }
  agregaceCache_.insert(klic, v);
  return v;
}

}  // namespace

std::vector<std::unique_ptr<Dokument::Strana>> vysazej(const VstupSazby& vstup) {
  Sazec sazec(vstup);
  return sazec.sazej();
}

}  // namespace report
