#include "invoices/OtevrenaFaktura.h"

#include <QMap>

#include "common/Castka.h"
#include "common/Chyba.h"
#include "db/Pripojeni.h"
#include "db/SloupceFaktury.h"
#include "invoices/KurzFaktury.h"
#include "invoices/Penize.h"
#include "invoices/PrenesenaDan.h"
#include "settings/Nastaveni.h"

using db::StavDat;

namespace {

// What a pattern copy does with a header column, by its group: the customer, payment,
// delivery and comments come from the pattern, the payment received goes, the total is
// counted again.
enum class PriKopii { Zachova, Prevezme, Vyprazdni, Vynuluje };

PriKopii priKopiiVzoru(db::SkupinaSloupce skupina) {
  switch (skupina) {
    case db::SkupinaSloupce::Dodani:
    case db::SkupinaSloupce::Platba:
    case db::SkupinaSloupce::Odberatel:
    case db::SkupinaSloupce::Komentar: return PriKopii::Prevezme;
    case db::SkupinaSloupce::Uhrada:
    case db::SkupinaSloupce::Kurz: return PriKopii::Vyprazdni;  // a rate belongs to its day
    case db::SkupinaSloupce::Soucet: return PriKopii::Vynuluje;
    default: return PriKopii::Zachova;
  }
}

}  // namespace

OtevrenaFaktura::OtevrenaFaktura(db::Pripojeni& pripojeni, const TNastaveni& nastaveni,
                                 QObject* rodic)
    : QObject(rodic),
      pripojeni_(pripojeni),
      nastaveni_(nastaveni),
      kniha_(pripojeni),
      hlavicka_(pripojeni, "Faktura"),
      polozky_(pripojeni, "Polozky") {
  // Several users may work on one invoice (a shared database): a save never overwrites what
  // another one stored meanwhile.
  hlavicka_.hlidejSoubeh(QStringLiteral("Fakturu mezitím změnil jiný uživatel."),
                         QStringLiteral("Fakturu mezitím smazal jiný uživatel."));
  polozky_.hlidejSoubeh(QStringLiteral("Položku mezitím změnil jiný uživatel."),
                        QStringLiteral("Položku mezitím smazal jiný uživatel."));
  connect(&hlavicka_, &db::DataSet::stavZmenen, this, &OtevrenaFaktura::stavZmenen);
  connect(&hlavicka_, &db::DataSet::dataZmenena, this, &OtevrenaFaktura::hlavickaZmenena);
  connect(&polozky_, &db::DataSet::dataZmenena, this, [this](const QString& pole) {
    if (pole.isEmpty())
      zmenaPolozky_.clear();
    else
      zmenaPolozky_[pole.toLower()] = ++pocitadloZmen_;
  });
  connect(&polozky_, &db::DataSet::dataZmenena, this, &OtevrenaFaktura::polozkyZmeneny);
  connect(&polozky_, &db::DataSet::poVlozeni, this, &OtevrenaFaktura::PolozkyPoVlozeni);
  connect(&polozky_, &db::DataSet::predUlozenim, this, &OtevrenaFaktura::PolozkyPredUlozenim);
  // Every post of the header, whoever starts it.
  hlavicka_.pridejKontrolu(this, [this] { KontrolaHlavicky(); });
}

bool OtevrenaFaktura::nacti(int id) {
  hlavicka_.zavri();
  hlavicka_.nastavSql("SELECT * FROM Faktura WHERE Id = ?", {id});
  hlavicka_.otevri();
  if (hlavicka_.eof()) {
    zavri();
    return false;
  }
  polozky_.zavri();
  polozky_.nastavSql("SELECT * FROM Polozky WHERE Id_Faktura = ? ORDER BY Id", {id});
  polozky_.otevri();
  return true;
}

void OtevrenaFaktura::zavri() {
  if (polozky_.jeOtevreny()) polozky_.zavri();
  if (hlavicka_.jeOtevreny()) hlavicka_.zavri();
}

int OtevrenaFaktura::id() const {
  return jeOtevrena() ? static_cast<int>(hlavicka_.cele("Id")) : 0;
}

bool OtevrenaFaktura::maNeulozeneZmeny() const {
  return stav() == StavDat::Editace || stav() == StavDat::Vkladani;
}

void OtevrenaFaktura::uloz() { ulozHlavicku(); }

void OtevrenaFaktura::ulozHlavicku() {
  if (!maNeulozeneZmeny()) return;
  const QList<QPair<QString, QVariant>> napsano = hlavicka_.zmeny();
  bool prepnuto = false;
  for (const auto& zmena : napsano)
    if (zmena.first.compare(QLatin1String("PrenesenaDan"), Qt::CaseInsensitive) == 0)
      prepnuto = true;
  if (prepnuto && stav() == StavDat::Editace) {
    // Set and set back before the save is no switch: the items' VAT stays as stored.
    db::Prikaz ulozeno(pripojeni_, "SELECT PrenesenaDan FROM Faktura WHERE Id = ?", {id()});
    prepnuto = !ulozeno.dalsi() || (ulozeno.hodnota(0).toLongLong() != 0) != prenesenaDan();
  }
  if (!prepnuto) {
    hlavicka_.uloz();
    return;
  }
  const int idFaktury = id();
  bool ulozeno = false;
  try {
    db::Transakce transakce(pripojeni_);
    hlavicka_.uloz();
    ulozeno = true;
    PrepocitejDanPolozek();
    if (const auto castka = kniha_.UlozCastku(idFaktury, nastaveni_.ZaokrouhlFakturu))
      hlavicka_.prevezmiUlozene("Castka", *castka);
    transakce.potvrd();
  } catch (...) {
    // Rolled back: the header posted in memory goes back to what was typed, unsaved, and the
    // items show what is stored.
    if (ulozeno) {
      hlavicka_.otevri();
      if (jeOtevrena()) {
        hlavicka_.edituj();
        for (const auto& zmena : napsano) hlavicka_.nastav(zmena.first, zmena.second);
      }
      const StavDat stavPolozek = polozky_.stav();
      if (stavPolozek != StavDat::Editace && stavPolozek != StavDat::Vkladani) {
        polozky_.otevri();
        polozkyZastarale_ = false;
      }
    }
    throw;
  }
}

void OtevrenaFaktura::KontrolaHlavicky() {
  if (hlavicka_.eof()) return;
  if (prenesenaDan()) {
    if (hlavicka_.text("DIC").trimmed().isEmpty())
      throw Chyba("U faktury s přenesenou daňovou povinností musí být vyplněno DIČ odběratele.");
    const qint64 zakon = hlavicka_.jeNull("ZakonPrenesene") ? 0 : hlavicka_.cele("ZakonPrenesene");
    if (zakon < 1 || zakon > 3)
      throw Chyba("Vyberte zákonný důvod přenesení daňové povinnosti.");
  }
  if (!maCiziMenu()) {
    // A rate belongs to a foreign currency only; one left from before would mislead.
    for (const char* pole : {"Kurz", "KurzMnozstvi", "DatumKurzu"})
      if (!hlavicka_.jeNull(pole)) hlavicka_.nastav(pole, QVariant());
    return;
  }
  if (!hlavicka_.jeNull("Kurz") && hlavicka_.penize("Kurz") <= 0)
    throw Chyba("Kurz měny musí být kladné číslo.");
  if (!hlavicka_.jeNull("KurzMnozstvi") && hlavicka_.cele("KurzMnozstvi") < 1)
    throw Chyba("Množství, za které platí kurz, musí být alespoň 1.");
}

bool OtevrenaFaktura::prenesenaDan() const {
  return jeOtevrena() && hlavicka_.indexPole("PrenesenaDan") >= 0 &&
         hlavicka_.logicke("PrenesenaDan");
}

bool OtevrenaFaktura::maCiziMenu() const {
  return jeOtevrena() && JeCiziMena(hlavicka_.text("Mena"), nastaveni_.VychoziMena);
}

void OtevrenaFaktura::NastavKurz(const KurzMeny& kurz, const QDate& datumListku) {
  nastav("Kurz", kurz.kurz.hodnota());
  nastav("KurzMnozstvi", kurz.mnozstvi);
  nastav("DatumKurzu", datumListku);
}

void OtevrenaFaktura::NastavZadanyKurz(const QVariant& kurz) {
  nastav("Kurz", kurz);
  if (!kurz.isNull() && hlavicka().jeNull("KurzMnozstvi")) nastav("KurzMnozstvi", 1);
}

void OtevrenaFaktura::PrepocitejDanPolozek() {
  const bool prenesena = prenesenaDan();
  // A company that is no VAT payer counts no VAT: switched off, its items stay.
  if (!prenesena && !nastaveni_.Platce) return;
  const StavDat stavPolozek = polozky_.stav();
  const bool upravovana = stavPolozek == StavDat::Editace || stavPolozek == StavDat::Vkladani;
  const QVariant idUpravovane =
      stavPolozek == StavDat::Editace ? polozky_.hodnota("Id") : QVariant();

  struct Zmena {
    QVariant id;
    double dph;
    double celkem;
  };
  std::vector<Zmena> zmeny;
  {
    db::DataSet ulozene(pripojeni_);
    ulozene.nastavSql(
        "SELECT Id, CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText FROM Polozky "
        "WHERE Id_Faktura = ? ORDER BY Id",
        {id()});
    ulozene.otevri();
    for (ulozene.prvni(); !ulozene.eof(); ulozene.dalsi()) {
      if (ulozene.logicke("PouzeText") || ulozene.jeNull("CenaBezDPH")) continue;
      if (!idUpravovane.isNull() && ulozene.cele("Id") == idUpravovane.toLongLong()) continue;
      const DanPolozky d = DanPolozkyZeZakladu(ulozene.penize("CenaBezDPH"),
                                        int(ulozene.cele("SazbaDPH")), nastaveni_.TypVypoctuDPH,
                                        prenesena);
      if (ulozene.jeNull("DPH") || ulozene.jeNull("CenaCelkem") ||
          db::naDesetitisiciny(d.dph) != ulozene.penize("DPH") ||
          db::naDesetitisiciny(d.celkem) != ulozene.penize("CenaCelkem"))
        zmeny.push_back({ulozene.hodnota("Id"), d.dph, d.celkem});
    }
  }
  for (const Zmena& z : zmeny)
    pripojeni_.proved("UPDATE Polozky SET DPH = ?, CenaCelkem = ? WHERE Id = ?",
                      {db::naDesetitisiciny(z.dph), db::naDesetitisiciny(z.celkem), z.id});

  if (!upravovana) {
    const int radek = polozky_.aktualniRadek();
    polozky_.otevri();
    if (radek > 0 && radek < polozky_.pocetRadku()) polozky_.jdiNa(radek);
    return;
  }
  // The item being edited follows the new rule in memory; its own post stores it.
  if (!polozky_.logicke("PouzeText") && !polozky_.jeNull("CenaBezDPH")) SpocitejDPH();
  if (!zmeny.empty()) polozkyZastarale_ = true;
}

void OtevrenaFaktura::BezDanePrenesene() {
  if (!prenesenaDan() || polozky_.logicke("PouzeText")) return;
  if (polozky_.jeNull("CenaBezDPH") && !polozky_.jeNull("CenaCelkem"))
    polozky_.nastav("CenaBezDPH", polozky_.penize("CenaCelkem"));  // the gross is the base
  if (polozky_.jeNull("CenaBezDPH")) return;
  if (polozky_.jeNull("DPH") || polozky_.penize("DPH") != 0) polozky_.nastav("DPH", 0.0);
  if (polozky_.penize("CenaCelkem") != polozky_.penize("CenaBezDPH") ||
      polozky_.jeNull("CenaCelkem"))
    polozky_.nastav("CenaCelkem", polozky_.penize("CenaBezDPH"));
}

void OtevrenaFaktura::zrus() { hlavicka_.zrus(); }

void OtevrenaFaktura::nastav(const QString& pole, const QVariant& hodnota) {
  if (!hlavicka_.jeOtevreny()) return;
  if (stav() == StavDat::Prohlizeni) hlavicka_.edituj();
  hlavicka_.nastav(pole, hodnota);
}

void OtevrenaFaktura::PrepocitejCastku() {
  if (!jeOtevrena()) return;
  // What was typed into the header is posted first, checked against others' changes.
  if (stav() == StavDat::Editace) ulozHlavicku();
  if (const auto castka = kniha_.UlozCastku(id(), nastaveni_.ZaokrouhlFakturu))
    hlavicka_.prevezmiUlozene("Castka", *castka);
}

void OtevrenaFaktura::UlozPolozku() {
  const StavDat stavPolozek = polozky_.stav();
  if (stavPolozek != StavDat::Editace && stavPolozek != StavDat::Vkladani) return;
  DopocitejPolozku();
  if (nastaveni_.Platce && !polozky_.logicke("PouzeText") && polozky_.jeNull("SazbaDPH")) {
    bool maCenu = false;
    for (const db::Sloupec& s : db::SloupcePolozky())
      if (s.skupina == db::SkupinaSloupce::Cisla && s.typ == db::TypSloupce::Penize)
        maCenu = maCenu || polozky_.penize(s.nazev()) != 0;
    if (maCenu)
      throw Chyba(
          "Položku nelze uložit: není vyplněna „Sazba DPH“. Položku bez daně uložte se "
          "sazbou 0.");
  }
  // A refused item throws from its own post, still in edit mode with what was typed.
  zmenPolozkySCastkou([this] { polozky_.uloz(); });
}

void OtevrenaFaktura::DopocitejPolozku() {
  const StavDat stavPolozek = polozky_.stav();
  if (stavPolozek != StavDat::Editace && stavPolozek != StavDat::Vkladani) return;
  if (polozky_.logicke("PouzeText")) return;  // its figures are emptied on post
  auto kdy = [this](const char* pole) { return zmenaPolozky_.value(QString(pole).toLower(), 0); };
  if (qMax(kdy("PocetMJ"), kdy("CenaMJ")) > kdy("CenaBezDPH")) SpocitejZaklad();
  if (prenesenaDan()) {
    BezDanePrenesene();  // whatever was typed into VAT or total
    return;
  }
  if (!nastaveni_.Platce) {
    if (kdy("CenaBezDPH") > kdy("CenaCelkem"))
      polozky_.nastav("CenaCelkem", polozky_.penize("CenaBezDPH"));
    return;
  }
  if (qMax(kdy("CenaBezDPH"), kdy("SazbaDPH")) > kdy("DPH")) {
    SpocitejDPH();
  } else if (qMax(kdy("CenaBezDPH"), kdy("DPH")) > kdy("CenaCelkem") &&
             !polozky_.jeNull("CenaBezDPH")) {
    polozky_.nastav("CenaCelkem", polozky_.penize("CenaBezDPH") + polozky_.penize("DPH"));
  }
}

void OtevrenaFaktura::SmazPolozku() {
  zmenPolozkySCastkou([this] { polozky_.smaz(); });
}

OtevrenaFaktura::SouctyPolozek OtevrenaFaktura::SouctyUlozenychPolozek() {
  // The same exact sums as SoucetPolozek, one pass over the invoice's items for all three.
  db::Prikaz p(pripojeni_,
               "SELECT Sum(CAST(round(CenaBezDPH * 10000) AS INTEGER)), "
               "Sum(CAST(round(DPH * 10000) AS INTEGER)), "
               "Sum(CAST(round(CenaCelkem * 10000) AS INTEGER)) FROM Polozky WHERE Id_Faktura = ?",
               {id()});
  SouctyPolozek s;
  if (!p.dalsi()) return s;
  auto soucet = [&p](int i) { return Castka::zDesetitisicin(p.hodnota(i).toLongLong()).hodnota(); };
  s.zaklad = soucet(0);
  s.dph = soucet(1);
  s.celkem = soucet(2);
  return s;
}

void OtevrenaFaktura::zmenPolozkySCastkou(const std::function<void()>& zmena) {
  // The header on its own first: another user's change of it must not take the typed item
  // along when it is refused.
  if (stav() == StavDat::Editace) ulozHlavicku();
  const QVariant castka = hlavicka_.hodnota("Castka");
  bool zmeneno = false;
  try {
    db::Transakce transakce(pripojeni_);
    zmena();
    zmeneno = true;
    PrepocitejCastku();
    transakce.potvrd();
  } catch (...) {
    // Rolled back by now: the rows in memory and the recounted total went with it.
    if (zmeneno || polozkyZastarale_) {
      polozky_.otevri();
      polozkyZastarale_ = false;
      if (zmeneno && jeOtevrena()) hlavicka_.prevezmiUlozene("Castka", castka);
    }
    throw;
  }
  // A switch of reverse charge recounted the other items under this one: shown as stored.
  if (polozkyZastarale_) {
    polozkyZastarale_ = false;
    const int radek = polozky_.aktualniRadek();
    polozky_.otevri();
    if (radek > 0 && radek < polozky_.pocetRadku()) polozky_.jdiNa(radek);
  }
}

void OtevrenaFaktura::SpocitejZaklad() {
  polozky_.nastav("CenaBezDPH",
                  ZakladPolozky(polozky_.realne("PocetMJ"), polozky_.penize("CenaMJ")));
  if (!nastaveni_.Platce) polozky_.nastav("CenaCelkem", polozky_.penize("CenaBezDPH"));
}

bool OtevrenaFaktura::SpocitejDPH() {
  if (polozky_.jeNull("CenaBezDPH")) return false;
  const DanPolozky d = DanPolozkyZeZakladu(polozky_.penize("CenaBezDPH"),
                                    int(polozky_.cele("SazbaDPH")), nastaveni_.TypVypoctuDPH,
                                    prenesenaDan());
  polozky_.nastav("DPH", d.dph);
  polozky_.nastav("CenaCelkem", d.celkem);
  return true;
}

void OtevrenaFaktura::SpocitejDPHZhora(double brutto) {
  const int sazba = int(polozky_.cele("SazbaDPH"));
  // Under reverse charge the customer pays the VAT: the gross amount is the base.
  double koeficient = 0;
  if (prenesenaDan())
    koeficient = 0;
  else if (sazba == nastaveni_.SazbaDPH1)
    koeficient = KoeficientDPH(nastaveni_.SazbaDPH1);
  else if (sazba == nastaveni_.SazbaDPH2)
    koeficient = KoeficientDPH(nastaveni_.SazbaDPH2);
  else if (sazba == nastaveni_.SazbaDPH3)
    koeficient = KoeficientDPH(nastaveni_.SazbaDPH3);
  const double pocet = polozky_.realne("PocetMJ");
  const PolozkaZhora v = DPHZhora(brutto, koeficient, pocet, nastaveni_.TypVypoctuDPH);
  if (v.pocetMJ != pocet || polozky_.jeNull("PocetMJ")) polozky_.nastav("PocetMJ", v.pocetMJ);
  polozky_.nastav("CenaMJ", v.cenaMJ);
  polozky_.nastav("CenaBezDPH", v.zaklad);
  polozky_.nastav("DPH", v.dph);
  polozky_.nastav("CenaCelkem", v.celkem);
}

bool OtevrenaFaktura::PrevezmiPolozku(qint64 idPolozky) {
  db::DataSet vzor(pripojeni_);
  vzor.nastavSql("SELECT * FROM Polozky WHERE Id = ?", {idPolozky});
  vzor.otevri();
  if (vzor.eof()) return false;
  for (const char* s : {"Kod", "OznaceniDodavky", "MerJednotka"}) polozky_.nastav(s, vzor.text(s));
  polozky_.nastav("PocetMJ", 0.0);
  polozky_.nastav("CenaMJ", vzor.penize("CenaMJ"));
  polozky_.nastav("CenaBezDPH", 0.0);
  polozky_.nastav("SazbaDPH", nastaveni_.Platce ? vzor.cele("SazbaDPH") : 0);
  polozky_.nastav("PouzeText", vzor.logicke("PouzeText"));
  if (prenesenaDan() && !vzor.logicke("PouzeText")) {
    polozky_.nastav("DPH", 0.0);
    polozky_.nastav("CenaCelkem", 0.0);
  }
  return true;
}

bool OtevrenaFaktura::PrevezmiVzor(int idVzoru, bool sPolozkami) {
  const int idFaktury = id();
  // What was typed is saved on its own first: a failed copy must not take it along.
  if (stav() == StavDat::Editace) ulozHlavicku();
  bool hotovo = false;
  try {
    db::Transakce transakce(pripojeni_);
    PrevezmiHlavicku(idVzoru);
    if (!sPolozkami) {
      PrepocitejCastku();
      hotovo = true;
    } else {
      hotovo = PrevezmiPolozky(idVzoru);
    }
    if (hotovo) transakce.potvrd();
  } catch (...) {
    nacti(idFaktury);  // the datasets still hold what was rolled back
    throw;
  }
  if (!hotovo) nacti(idFaktury);
  return hotovo;
}

void OtevrenaFaktura::PrevezmiHlavicku(int idVzoru) {
  const std::vector<db::Sloupec>& sloupce = db::SloupceFaktury();
  QMap<QString, QVariant> vzor;
  {
    db::DataSet d(pripojeni_);
    d.nastavSql("SELECT * FROM Faktura WHERE Id = ?", {idVzoru});
    d.otevri();
    if (d.pocetRadku() != 1) return;
    for (const db::Sloupec& s : sloupce) {
      if (priKopiiVzoru(s.skupina) != PriKopii::Prevezme) continue;
      // A text is taken as the field shows it.
      vzor[s.nazev()] = s.typ == db::TypSloupce::Text ? QVariant(d.text(s.nazev()))
                                                      : d.hodnota(s.nazev());
    }
  }
  if (stav() == StavDat::Editace) ulozHlavicku();
  hlavicka_.edituj();
  for (const db::Sloupec& s : sloupce) {
    switch (priKopiiVzoru(s.skupina)) {
      case PriKopii::Zachova: break;
      case PriKopii::Prevezme: hlavicka_.nastav(s.nazev(), vzor[s.nazev()]); break;
      case PriKopii::Vyprazdni: hlavicka_.nastav(s.nazev(), QVariant()); break;
      case PriKopii::Vynuluje: hlavicka_.nastav(s.nazev(), 0.0); break;
    }
  }
  // Reverse charge copied on or off recounts the items kept.
  ulozHlavicku();
}

bool OtevrenaFaktura::PrevezmiPolozky(int idVzoru) {
  const qint64 idFaktury = id();
  try {
    pripojeni_.proved("DELETE FROM Polozky WHERE Id_Faktura = ?", {idFaktury});
  } catch (const Chyba&) {
    // The header copy already zeroed the total; the items are still there, so count again.
    PrepocitejCastku();
    return false;
  }
  polozky_.zavri();
  polozky_.otevri();

  db::DataSet vzor(pripojeni_);
  vzor.nastavSql("SELECT * FROM Polozky WHERE Id_Faktura = ?", {idVzoru});
  vzor.otevri();
  if (!vzor.jePrazdny()) {
    const StavDat stavPolozek = polozky_.stav();
    if (stavPolozek == StavDat::Editace || stavPolozek == StavDat::Vkladani) polozky_.uloz();
    for (vzor.prvni(); !vzor.eof(); vzor.dalsi()) {
      polozky_.pridej();
      polozky_.nastav("Id_Faktura", idFaktury);
      for (const db::Sloupec& s : db::SloupcePolozky())
        if (s.skupina != db::SkupinaSloupce::Klic)
          polozky_.nastav(s.nazev(), vzor.hodnota(s.nazev()));
      polozky_.uloz();
    }
  }
  vzor.zavri();
  PrepocitejCastku();
  return true;
}

void OtevrenaFaktura::PolozkyPoVlozeni() {
  polozky_.nastav("PouzeText", false);
  polozky_.nastav("Id_Faktura", hlavicka_.cele("Id"));
  // A payer's item is taxed unless the user says otherwise; an empty rate would slip through
  // as no VAT at all.
  if (nastaveni_.Platce) polozky_.nastav("SazbaDPH", nastaveni_.SazbaDPH1);
}

void OtevrenaFaktura::PolozkyPredUlozenim() {
  // Said in the user's words before the database refuses it in its own.
  if (polozky_.text("OznaceniDodavky").trimmed().isEmpty())
    throw Chyba("Položku nelze uložit: není vyplněno „Označení dodávky“.");
  if (!polozky_.logicke("PouzeText")) {
    BezDanePrenesene();  // however the item got here (a copy, a command without a recount)
    return;
  }
  for (const QString& s : db::SloupceSkupiny(db::SloupcePolozky(), db::SkupinaSloupce::Cisla))
    polozky_.nastav(s, QVariant());
}
