/*
 * Builds the exchange-rate row of the invoice header and runs its commands. TKurzFaktury makes a
 * rate field, a units field, a read-only date field with a calendar button, and a "..." button
 * whose menu loads a rate from the network or from a list file. It binds the fields to the open
 * invoice's header data set and re-enables them whenever the currency or the invoice's state
 * changes. The rate field is bound through the local PoleKurzu rather than the generic field
 * binder. Both load commands end in PouzijListek, which writes the rate and its date through
 * NastavKurz; TStahovaniKurzu is the modal wait around the download.
 */
#include "windows/KurzFaktury_f.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/Chyba.h"
#include "common/Format.h"
#include "common/Hodiny.h"
#include "db/DataSet.h"
#include "invoices/KurzFaktury.h"
#include "invoices/OtevrenaFaktura.h"
#include "invoices/StahovaniKurzu.h"
#include "settings/Nastaveni.h"
#include "ui/BezpecnyPrikaz.h"
#include "ui/Dialogy.h"
#include "ui/MaleTlacitko.h"
#include "ui/PoleEditace.h"
#include "windows/VolbaSouboru_f.h"

namespace {

const QString kTitulek = QStringLiteral("Kurz ČNB");
const QString kJenCiziMena =
    QStringLiteral("Kurz se zadává jen u faktury v cizí měně; faktura v korunách (CZK) ho nemá.");

// The rate as the bank writes it: three decimals, a fourth only when the stored rate has one.
QString TextKurzu(double kurz) {
  // QString::number always writes a full stop, so it is swapped for the Czech comma. The fourth
  // place appears only when desetitisiciny is not a multiple of ten; if zHodnoty gives nothing,
  // three places are used. For example, 24.3 becomes "24,300".
  const auto c = Castka::zHodnoty(kurz);
  const int mist = c && c->desetitisiciny() % 10 != 0 ? 4 : 3;
  return QString::number(kurz, 'f', mist).replace(u'.', u',');
}

// The rate field bound to the header's Kurz: shown with three decimals (PoleEditace shows
// money with two), read by PrectiCislo; a text that is no number stays, and the header is
// not saved until it is mended. A rate typed where no units are gives them the default 1.
class PoleKurzu : public QObject {
 public:
  PoleKurzu(QLineEdit* pole, OtevrenaFaktura& faktura)
      : QObject(pole), pole_(pole), faktura_(faktura) {
    db::DataSet& h = faktura.hlavicka();
    // textEdited fires only for the user's typing, not for setText, so Obnov's own rewrite of the
    // text never comes back here as an edit.
    connect(pole, &QLineEdit::textEdited, this,
            [this](const QString& text) { BezpecnyPrikaz([&] { Upraveno(text); }); });
    // While Upraveno is writing, this echo is ignored. Otherwise a half-typed "24,3" would be
    // reformatted under the caret to "24,300". An empty name means the whole record changed.
    connect(&h, &db::DataSet::dataZmenena, this, [this](const QString& jmeno) {
      if (!zapisuji_ && (jmeno.isEmpty() || jmeno.compare("Kurz", Qt::CaseInsensitive) == 0))
        Obnov();
    });
    // Leaving edit or insert state, by saving or cancelling, drops a pending error, so the field
    // shows the stored rate again instead of the bad text.
    connect(&h, &db::DataSet::stavZmenen, this, [this](db::StavDat stav) {
      if (stav != db::StavDat::Editace && stav != db::StavDat::Vkladani) chyba_.clear();
      if (!zapisuji_) Obnov();
    });
    // This check runs when the header is checked before saving. A kept error puts focus back in
    // the field and aborts by throwing it as Chyba.
    h.pridejKontrolu(this, [this] {
      if (chyba_.isEmpty()) return;
      pole_->setFocus();
      throw Chyba(chyba_);
    });
    // The filter catches focus-out, so the text is reformatted once the user leaves the field.
    pole->installEventFilter(this);
    Obnov();
  }

 protected:
  // Typed "24,3" reads "24,300" once the user moves on.
  bool eventFilter(QObject* objekt, QEvent* udalost) override {
    if (udalost->type() == QEvent::FocusOut) Obnov();
    return QObject::eventFilter(objekt, udalost);
  }

 private:
  void Obnov() {
    if (!chyba_.isEmpty()) return;  // what the user typed stays until mended or dropped
    const db::DataSet& h = faktura_.hlavicka();
    // The field is blank when no invoice is open, when the header has no Kurz column, or when the
    // rate is null.
    const bool ma = faktura_.jeOtevrena() && h.indexPole("Kurz") >= 0 && !h.jeNull("Kurz");
    const QString text = ma ? TextKurzu(h.penize("Kurz")) : QString();
    if (pole_->text() != text) pole_->setText(text);
  }

  void Upraveno(const QString& text) {
    if (!faktura_.jeOtevrena()) return;
    // The guard sets zapisuji_ for the whole method and clears it on every exit, including the
    // early returns and a throw from NastavZadanyKurz.
    struct Zapis {
      bool& z;
      explicit Zapis(bool& z) : z(z) { z = true; }
      ~Zapis() { z = false; }
    } zapis(zapisuji_);
    // The old error is cleared first, so text that now parses lifts the block on saving.
    chyba_.clear();
    QVariant hodnota;
    // Blank or whitespace-only text stores a null rate; only non-blank text must parse.
    if (!text.trimmed().isEmpty()) {
      double cislo = 0;
      // On failure PrectiCislo leaves its message in chyba_, and the header keeps its previous
      // rate.
      if (!PrectiCislo(text, cislo, &chyba_)) return;
      if (!db::jePlatnaCastka(cislo)) {
        chyba_ = db::zpravaORozsahuCastky(UryvekVstupu(text));
        return;
      }
      hodnota = cislo;
    }
    faktura_.NastavZadanyKurz(hodnota);
  }

  QLineEdit* pole_;
  OtevrenaFaktura& faktura_;
  QString chyba_;
  bool zapisuji_ = false;
};

}  // namespace

TKurzFaktury::TKurzFaktury(QWidget* rodic, OtevrenaFaktura& faktura, const TNastaveni& nastaveni)
    : QObject(rodic), faktura_(faktura), nastaveni_(nastaveni) {
  setObjectName("KurzFaktury");
  popisek_ = new QLabel("Kurz", rodic);
  popisek_->setObjectName("La_Kurz");
  radek_ = new QWidget(rodic);
  radek_->setObjectName("Panel_Kurz");
  auto* vedle = new QHBoxLayout(radek_);
  vedle->setContentsMargins(0, 0, 0, 0);
  vedle->setSpacing(4);
  // Each field is at least as wide as sirka nines plus 8 pixels: six digits for the rate, four for
  // the units, nine for the date.
  auto pole = [this](const QString& nazev, int sirka) {
    auto* e = new QLineEdit(radek_);
    e->setObjectName(nazev);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(sirka, u'9')) + 8);
    // Bound here, not by the window's loop over its fields.
    e->setProperty("vlastniVazba", true);
    return e;
  };
  kurz_ = pole("DBEd_Kurz", 6);
  kurz_->setToolTip(
      "Kurz ČNB: kolik korun stojí uvedené množství jednotek měny faktury (např. 24,335 za "
      "1 EUR).\nF4 nebo Alt+↓: načíst kurz ČNB ke dni plnění");
  mnozstvi_ = pole("DBEd_KurzMnozstvi", 4);
  mnozstvi_->setToolTip("Za kolik jednotek měny kurz platí (1, 100 nebo 1000)");
  datum_ = pole("DBEd_DatumKurzu", 9);
  // The date is never typed. It changes only through the calendar, the load commands, or Delete in
  // Klavesa.
  datum_->setReadOnly(true);
  datum_->setAlignment(Qt::AlignLeft);
  datum_->setToolTip("Den, pro který byl kurz vyhlášen\nF4 nebo Alt+↓: vyvolá kalendář");
  tlacitkoData_ = ui::MaleTlacitko("Tl_DatumKurzu", "...", "Vyvolá kalendář", radek_);
  auto* za = new QLabel("za", radek_);
  za->setObjectName("La_KurzZa");
  auto* ze = new QLabel("ze dne", radek_);
  ze->setObjectName("La_DatumKurzu");
  // The stretch factors 2:1:2 give the rate and the date twice the spare width of the units field.
  vedle->addWidget(kurz_, 2);
  vedle->addWidget(za);
  vedle->addWidget(mnozstvi_, 1);
  vedle->addWidget(ze);
  vedle->addWidget(datum_, 2);
  vedle->addWidget(tlacitkoData_);
  // The load button is made in rodic, not in the row, so Umisti can put it in its own grid column.
  tlacitko_ =
      ui::MaleTlacitko("Tl_KurzCnb", "...", "Načíst kurz ČNB měny faktury ke dni plnění", rodic);

  nabidka_ = new QMenu(rodic);
  nabidka_->setObjectName("PMenu_KurzCnb");
  QAction* internet = nabidka_->addAction("Kurz ČNB ke dni plnění z &internetu");
  internet->setObjectName("PMenuKurz_Internet");
  QAction* soubor = nabidka_->addAction("Kurz ČNB ze &souboru (denni_kurz.txt)…");
  soubor->setObjectName("PMenuKurz_Soubor");
  connect(internet, &QAction::triggered, this,
          [this] { BezpecnyPrikaz([this] { KurzZInternetu(); }); });
  connect(soubor, &QAction::triggered, this,
          [this] { BezpecnyPrikaz([this] { KurzZeSouboru(); }); });
  connect(tlacitko_, &QPushButton::clicked, this,
          [this] { BezpecnyPrikaz([this] { NabidkaKurzu(); }); });
  connect(tlacitkoData_, &QPushButton::clicked, this,
          [this] { BezpecnyPrikaz([this] { ZadejDatumKurzu(); }); });

  db::DataSet& h = faktura_.hlavicka();
  // PoleKurzu is parented to kurz_, so it lives exactly as long as the field.
  new PoleKurzu(kurz_, faktura_);
  new ui::PoleEditace(mnozstvi_, h, "KurzMnozstvi");
  new ui::PoleEditace(datum_, h, "DatumKurzu");
  // Only a change of currency, or of the whole record, can switch between a foreign invoice and a
  // koruna one.
  connect(&faktura_, &OtevrenaFaktura::hlavickaZmenena, this, [this](const QString& jmeno) {
    if (jmeno.isEmpty() || jmeno.compare("Mena", Qt::CaseInsensitive) == 0) Obnov();
  });
  connect(&faktura_, &OtevrenaFaktura::stavZmenen, this, [this] { Obnov(); });
  Obnov();
}

void TKurzFaktury::Umisti(QGridLayout* mrizka, int radek, int sloupec) {
  mrizka->addWidget(popisek_, radek, sloupec);
  mrizka->addWidget(radek_, radek, sloupec + 1);
  mrizka->addWidget(tlacitko_, radek, sloupec + 2);
}

QList<QWidget*> TKurzFaktury::Ovladace() const { return {kurz_, mnozstvi_, datum_}; }

void TKurzFaktury::ZakazUpravy() {
  jenProCteni_ = true;
  Obnov();
}

// A koruna invoice disables the whole row. In read-only mode the fields stay enabled but
// read-only, so the rate remains readable and selectable, while both buttons are disabled.
void TKurzFaktury::Obnov() {
  const bool cizi = faktura_.maCiziMenu();
  const bool upravy = cizi && !jenProCteni_;
  for (QLineEdit* e : {kurz_, mnozstvi_, datum_}) e->setEnabled(cizi);
  kurz_->setReadOnly(!upravy);
  mnozstvi_->setReadOnly(!upravy);
  tlacitko_->setEnabled(upravy);
  tlacitkoData_->setEnabled(upravy);
  popisek_->setEnabled(cizi);
  radek_->setToolTip(cizi ? QString() : kJenCiziMena);
  tlacitko_->setToolTip(cizi ? "Načíst kurz ČNB měny faktury ke dni plnění" : kJenCiziMena);
}

bool TKurzFaktury::Klavesa(const QString& pole, const QKeyEvent& klavesa) {
  if (jenProCteni_ || !faktura_.maCiziMenu()) return false;
  // The keypad flag is masked out, so Alt with the keypad's Down arrow also counts.
  const Qt::KeyboardModifiers m = klavesa.modifiers() & ~Qt::KeypadModifier;
  const bool otevrit = (klavesa.key() == Qt::Key_F4 && m == Qt::NoModifier) ||
                       (klavesa.key() == Qt::Key_Down && m == Qt::AltModifier);
  // In the date field, F4 or Alt+Down opens the calendar and Delete clears the date to null. All
  // other keys go on to the window.
  if (pole == datum_->objectName()) {
    if (otevrit) {
      BezpecnyPrikaz([this] { ZadejDatumKurzu(); });
      return true;
    }
    if (klavesa.key() == Qt::Key_Delete && m == Qt::NoModifier) {
      BezpecnyPrikaz([this] { faktura_.nastav("DatumKurzu", QVariant()); });
      return true;
    }
    return false;
  }
  // In the rate and units fields, the same keys open the load menu instead.
  if (otevrit && (pole == kurz_->objectName() || pole == mnozstvi_->objectName())) {
    BezpecnyPrikaz([this] { NabidkaKurzu(); });
    return true;
  }
  return false;
}

void TKurzFaktury::NabidkaKurzu() {
  if (!faktura_.jeOtevrena() || jenProCteni_) return;
  if (!faktura_.maCiziMenu()) {
    Zprava(kJenCiziMena);
    return;
  }
  // Beside the button, where the eye already is, with the first choice ready for Enter.
  nabidka_->popup(tlacitko_->mapToGlobal(QPoint(tlacitko_->width(), 0)));
  nabidka_->setActiveAction(nabidka_->actions().value(0));
}

void TKurzFaktury::ZadejDatumKurzu() {
  // Unlike the menu commands, this method returns silently for a koruna invoice. It is reached
  // only from the enabled button or from Klavesa, which already checks the currency.
  if (!faktura_.jeOtevrena() || jenProCteni_ || !faktura_.maCiziMenu()) return;
  const db::DataSet& h = faktura_.hlavicka();
  const bool prazdne = h.jeNull("DatumKurzu");
  // The calendar starts at the stored rate date, else at the day of supply, else at today.
  QDate datum = prazdne ? (h.jeNull("DatumPlneni") ? Hodiny::dnes() : h.datum("DatumPlneni"))
                        : h.datum("DatumKurzu");
  // If the calendar is cancelled, the header is left as it was.
  if (!ZadejDatum(datum, "Datum kurzu", prazdne)) return;
  faktura_.nastav("DatumKurzu", datum);
}

void TKurzFaktury::KurzZInternetu() {
  if (!faktura_.jeOtevrena() || jenProCteni_) return;
  if (!faktura_.maCiziMenu()) {
    Zprava(kJenCiziMena);
    return;
  }
  const db::DataSet& h = faktura_.hlavicka();
  // The bank's list is fetched for the day of supply, so without that day nothing is downloaded.
  if (h.jeNull("DatumPlneni")) {
    Zprava("Nejdříve vyplňte datum plnění: kurz ČNB se bere ke dni plnění.");
    return;
  }
  TStahovaniKurzu dialog(kurz_->window(), h.datum("DatumPlneni"));
  if (Dialogy::spustModalne(dialog) != QDialog::Accepted) return;  // the user stopped it
  // An accepted dialog with a non-empty Duvod means the download ended in failure.
  if (!dialog.Duvod.isEmpty()) {
    Varovani(kTitulek, "Kurzovní lístek ČNB nebyl stažen. " + dialog.Duvod +
                           "\nKurz faktury zůstal beze změny.");
    return;
  }
  // An empty source name keeps PouzijListek's messages free of a file-name prefix.
  PouzijListek(dialog.Data, QString());
}

void TKurzFaktury::KurzZeSouboru() {
  if (!faktura_.jeOtevrena() || jenProCteni_) return;
  if (!faktura_.maCiziMenu()) {
    Zprava(kJenCiziMena);
    return;
  }
  VolbaSouboru volba;
  volba.nazevDialogu = "Dlg_KurzovniListek";
  volba.titulekDialogu = "Kurzovní lístek ČNB";
  volba.titulekZprav = kTitulek;
  volba.filtry = QStringList{"Kurzovní lístek ČNB (*.txt)", "Všechny soubory (*)"};
  volba.pripona = "txt";
  volba.navrh = "denni_kurz.txt";
  volba.slozka = QDir::homePath();
  const QString soubor = ZvolSouborKOtevreni(kurz_->window(), volba);
  // An empty name means the user cancelled the file choice.
  if (soubor.isEmpty()) return;
  QFile f(soubor);
  if (!f.open(QIODevice::ReadOnly)) {
    Varovani(kTitulek, QStringLiteral("Soubor „%1“ nelze přečíst: %2\nKurz faktury zůstal beze "
                                      "změny.")
                           .arg(QDir::toNativeSeparators(soubor), f.errorString()));
    return;
  }
  // A daily list is a few kilobytes; anything far larger is no list and is not read whole.
  const QByteArray data = f.read(1024 * 1024);
  PouzijListek(data, QFileInfo(soubor).fileName());
}

void TKurzFaktury::PouzijListek(const QByteArray& data, const QString& odkud) {
  const db::DataSet& h = faktura_.hlavicka();
  // The currency comes from the header's Mena; VychoziMena from the settings is passed along with
  // it.
  const QString mena = MenaFaktury(h.text("Mena"), nastaveni_.VychoziMena);
  KurzZListku k;
  try {
    // A list that cannot be read, or that lacks the currency, throws Chyba. It becomes a warning,
    // and the rate stays unchanged.
    k = KurzMenyZListku(data, mena);
  } catch (const Chyba& chyba) {
    Varovani(kTitulek, (odkud.isEmpty() ? QString() : "Soubor „" + odkud + "“: ") + chyba.text() +
                           "\nKurz faktury zůstal beze změny.");
    return;
  }
  // A null day of supply is passed as an invalid QDate.
  const QDate plneni = h.jeNull("DatumPlneni") ? QDate() : h.datum("DatumPlneni");
  // The user is asked only when the list is dated after the day of supply. Any answer but Ano
  // keeps the old rate.
  if (ListekPoDniPlneni(k.datum, plneni) &&
      DotazAnoNe(kTitulek, QStringLiteral("Kurzovní lístek je ze dne %1, po dni plnění %2. Pro den "
                                          "plnění platí lístek vyhlášený v ten den nebo nejblíže "
                                          "před ním.\nPřesto kurz z tohoto lístku použít?")
                               .arg(FormatDatumDvoumistne(k.datum),
                                    FormatDatumDvoumistne(plneni))) != Dialogy::Ano)
    return;
  faktura_.NastavKurz(k.kurz, k.datum);
}

// --- The download's wait ---

TStahovaniKurzu::TStahovaniKurzu(QWidget* vlastnik, const QDate& den)
    : QDialog(vlastnik), stahovani_(new StahovaniKurzu(this)), den_(den) {
  // The dialog has only a title and a close button. Closing it goes through reject like Storno, so
  // every way out stops the download.
  setObjectName("StahovaniKurzu");
  setWindowTitle(kTitulek);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* svisle = new QVBoxLayout(this);
  auto* text = new QLabel(
      QStringLiteral("Stahuji kurzovní lístek ČNB ke dni %1…").arg(FormatDatumDvoumistne(den)),
      this);
  text->setObjectName("La_Stahovani");
  svisle->addWidget(text);
  auto* storno = new QPushButton("Storno", this);
  storno->setObjectName("Tl_Storno");
  auto* tlacitka = new QHBoxLayout;
  tlacitka->addStretch();
  tlacitka->addWidget(storno);
  svisle->addLayout(tlacitka);
  connect(storno, &QPushButton::clicked, this, &TStahovaniKurzu::reject);
  // hotovo ends the dialog as Accepted whether the download succeeded or not. Duvod tells the two
  // apart.
  connect(stahovani_, &StahovaniKurzu::hotovo, this,
          [this](const QByteArray& data, const QString& duvod) {
            Data = data;
            Duvod = duvod;
            accept();
          });
}

void TStahovaniKurzu::showEvent(QShowEvent* udalost) {
  QDialog::showEvent(udalost);
  // The download starts on the first show only. Shows coming from the window system, such as
  // restoring from minimized, do not restart it, and neither does a show while it runs or after it
  // ended.
  if (!udalost->spontaneous() && !stahovani_->bezi() && Data.isEmpty() && Duvod.isEmpty())
    stahovani_->spust(den_);
}

void TStahovaniKurzu::reject() {
  // The download is stopped before the dialog closes.
  stahovani_->zrus();
  QDialog::reject();
}
