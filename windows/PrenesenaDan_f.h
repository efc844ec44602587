#pragma once
// Reverse charge in the main window's header: the check box "Přenesená daňová povinnost"
// bound to PrenesenaDan and the list of its legal bases bound to ZakonPrenesene, usable only
// with the box ticked. Shown to a VAT payer only, as the window's other VAT parts.
#include <QList>
#include <QObject>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QWidget;
class OtevrenaFaktura;
struct TNastaveni;

class TPrenesenaDan : public QObject {
  Q_OBJECT
 public:
  // The controls are made in rodic (the header's group box).
  TPrenesenaDan(QWidget* rodic, OtevrenaFaktura& faktura, const TNastaveni& nastaveni);

  // The check box and the list beside it in a row of the header's grid, over `sloupcu`
  // columns from sloupec on.
  void Umisti(QGridLayout* mrizka, int radek, int sloupec, int sloupcu);
  // The controls in their tab order, for the window's Enter walk.
  QList<QWidget*> Ovladace() const;
  // The database can only be read: nothing here changes it.
  void ZakazUpravy();

 private:
  void Obnov();

  OtevrenaFaktura& faktura_;
  const TNastaveni& nastaveni_;
  QCheckBox* prenesena_;
  QComboBox* zakon_;
  bool jenProCteni_ = false;
};
