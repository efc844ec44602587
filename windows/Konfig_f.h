#pragma once
// "Nastavení programu": every setting but the accounting year. Ok checks what was typed,
// saves the file and only then puts the values into the record. The "Databáze" tab edits
// section [Databaze] of the same file, which the program reads only when it starts.
#include <QDialog>
#include <QString>
#include <array>
#include <vector>

#include "settings/Nastaveni.h"
#include "settings/NastaveniDatabaze.h"

class QAbstractSlider;
class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TKonfig : public QDialog {
  Q_OBJECT
 public:
  // nastaveni: the record the controls start from. After the result Accepted it holds the
  // new values and souborNastaveni has been written; after any other result neither has
  // changed. The VAT coefficients are the caller's to recompute.
  TKonfig(QWidget* vlastnik, TNastaveni& nastaveni, QString souborNastaveni);

  // The record as Ok would save it: the stored one with what the user changed put in.
  TNastaveni NastaveniZOvladacu() const;
  // The database section as Ok would save it. A port box that holds no valid port gives the
  // stored port (Ok refuses it while a server is chosen).
  TNastaveniDatabaze DatabazeZOvladacu() const;
  void NastavitPovoleniDPH();
  void NastavitPovoleniServeru();

 protected:
  void showEvent(QShowEvent* udalost) override;  // FormShow
  bool eventFilter(QObject* objekt, QEvent* udalost) override;

 private:
  // A radio group's buttons; the checked one's index is the stored value.
  struct RadioSkupina {
    QGroupBox* ramecek;
    QButtonGroup* tlacitka;
  };
  struct Spin {
    QLineEdit* edit;
    QAbstractSlider* upDown;
    int TNastaveni::*pole;
    // The number the edit box shows and Ok saves: the stored one, even outside the spin's
    // bounds, until the spin is stepped.
    int hodnota = 0;
  };
  // One of the twenty-four edit boxes of text settings.
  struct TextovePole {
    QLineEdit* edit;
    QString TNastaveni::*pole;
    QString popis;         // the field's name in messages
    QString nacteno = {};  // the box's text as loaded; while it reads so, the stored text stays
  };

  void VytvorOvladace(int navic);  // navic: pixels the dialog is wider than the original's
  void VytvorZalozkuDatabaze(int navic);
  void FormCreate();
  void PripojZmeny();
  void Ed_NazevSubjektuChange();
  void ZobrazNaSpinu(Spin& spin, int hodnota);
  std::array<Spin*, 4> Spiny();
  void Tl_OkClick();
  void Navigace(bool dopredu);
  void Tl_VyzkousetPripojeniClick();
  bool PortJePlatny() const;
  // A server needs a database name and a port.
  bool DatabazeJeUplna(const TNastaveniDatabaze& nova);
  // Each warning the user does not wave through returns him to the field: false.
  bool ZnakyLzeUlozit(const TNastaveni& nove, const TNastaveniDatabaze& databaze);
  bool KontrolniCislaPotvrzena(const TNastaveni& nove);
  // The corrective documents' series needs a prefix of its own: false, with a warning and the
  // field focused, when it equals the invoices' one (letter case aside).
  bool PrefixyRuzne(const TNastaveni& nove);
  QLineEdit* EditPole(QString TNastaveni::*pole) const;
  void ZamerPole(QLineEdit* pole);

  static int IndexSkupiny(const RadioSkupina& skupina);
  static void NastavIndexSkupiny(const RadioSkupina& skupina, int index);

  TNastaveni& nastaveni_;
  const QString soubor_;

  QTabWidget* PageControl1;
  QPushButton* Tl_Ok;
  QPushButton* Tl_Storno;
  std::vector<TextovePole> textovaPole_;  // in tab order
  QCheckBox* ChBox_CZK_na_Kc;
  QCheckBox* ChBox_Platce;
  Spin splatnost_;
  Spin sazby_[3];
  QLabel* popiskySazeb_[3];
  RadioSkupina RBox_TypVypoctuDPH;
  RadioSkupina RBox_ZaokrouhlFakturu;
  RadioSkupina RBox_TypPredlohy;
  // The section as the dialog found it; Ok writes it only when it differs.
  TNastaveniDatabaze nactenaDatabaze_;
  QRadioButton* RB_DatabazeSoubor;
  QRadioButton* RB_DatabazeServer;
  QGroupBox* GBox_Server;
  QLineEdit* Ed_Server;
  QLineEdit* Ed_Port;
  QLineEdit* Ed_DatabazeServeru;
  QLineEdit* Ed_Uzivatel;
  QPushButton* Tl_VyzkousetPripojeni;
  QLabel* La_VysledekPripojeni;
  QAction* Stisk_Enter;
  QAction* Akce_StiskVpravo;
  QAction* Akce_StiskVlevo;
};
