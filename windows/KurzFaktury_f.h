#pragma once
// The exchange rate in the main window's header: the rate (3 decimals, Czech comma), the
// units it is for and the day it was declared for, with the button "..." that loads the
// Czech National Bank's rate of the invoice's currency for the day of supply, from the
// network or from a list file. Only a foreign invoice has a rate: for koruny the fields are
// off.
#include <QByteArray>
#include <QDate>
#include <QDialog>
#include <QList>
#include <QObject>
#include <QString>

class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;
class OtevrenaFaktura;
class StahovaniKurzu;
struct TNastaveni;

class TKurzFaktury : public QObject {
  Q_OBJECT
 public:
  // The controls are made in rodic (the header's group box).
  TKurzFaktury(QWidget* rodic, OtevrenaFaktura& faktura, const TNastaveni& nastaveni);

  // Puts the caption, fields and button into a row of the header's grid, from sloupec on.
  void Umisti(QGridLayout* mrizka, int radek, int sloupec);
  // The fields in their tab order, for the window's Enter walk.
  QList<QWidget*> Ovladace() const;
  // The database can only be read: nothing here changes it.
  void ZakazUpravy();
  // F4 or Alt+Down in the rate fields: the load menu (in the rate's units and rate) or the
  // calendar (in its date). True when the key was taken.
  bool Klavesa(const QString& pole, const QKeyEvent& klavesa);

  // The commands of the "..." menu.
  void NabidkaKurzu();
  void KurzZInternetu();
  void KurzZeSouboru();

 private:
  void Obnov();
  void ZadejDatumKurzu();
  // Takes the currency's rate from the list's bytes into the header; a refusal is said.
  void PouzijListek(const QByteArray& data, const QString& odkud);

  OtevrenaFaktura& faktura_;
  const TNastaveni& nastaveni_;
  QLabel* popisek_;
  QWidget* radek_;
  QLineEdit* kurz_;
  QLineEdit* mnozstvi_;
  QLineEdit* datum_;
  QPushButton* tlacitkoData_;
  QPushButton* tlacitko_;
  QMenu* nabidka_;
  bool jenProCteni_ = false;
};

// "Stahuji kurzovní lístek ČNB…": waits for the download with the window's events running;
// Storno stops it. Accepted when the download ended, either way (Data, Duvod).
class TStahovaniKurzu : public QDialog {
  Q_OBJECT
 public:
  TStahovaniKurzu(QWidget* vlastnik, const QDate& den);
  QByteArray Data;
  QString Duvod;  // why it failed; empty on success

 protected:
  void showEvent(QShowEvent* udalost) override;
  void reject() override;

 private:
  StahovaniKurzu* stahovani_;
  QDate den_;
};
