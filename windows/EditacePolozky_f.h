#pragma once
// "Nová položka" / "Oprava položky": one item of the open invoice, edited in place through
// controls bound to the current row of its items, with the amounts filled in as the user
// moves through the fields.
#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class KnihaFaktur;
class OtevrenaFaktura;
struct TNastaveni;

class TEditacePolozky : public QDialog {
  Q_OBJECT
 public:
  enum { Nova = 1, Oprava = 2 };

  TEditacePolozky(QWidget* vlastnik, OtevrenaFaktura& faktura, KnihaFaktur& kniha,
                  const TNastaveni& nastaveni);

  int Rezim = Nova;  // set before the window is shown
  // Ok posted the item, and the invoice total was recounted with it in one transaction.
  bool UlozenoSCastkou() const { return ulozenoSCastkou_; }

  void NastavViditelnost(bool platce, bool pouzeText);

 public slots:
  // Ok posts the item with the invoice total; a refused item keeps the window open.
  void accept() override;
  // Storno, Esc and the window's close button alike drop what was typed into the item.
  void reject() override;

 protected:
  void showEvent(QShowEvent* udalost) override;
  bool eventFilter(QObject* objekt, QEvent* udalost) override;

 private:
  void VstupDoZakladu();
  void VstupDoDPH();
  void Tl_VypocetDPHZhoraClick();
  void Tl_SeznamPolozekClick();
  void PrevezmiPolozku(const QString& rok);
  // Enter and Ctrl+arrows: to the next or previous visible control of the tab order;
  // stisknout presses the button the focus lands on.
  void Posun(bool dopredu, bool stisknout);
  void PovolOk();

  OtevrenaFaktura& faktura_;
  KnihaFaktur& kniha_;
  const TNastaveni& nastaveni_;
  QList<QWidget*> poradi_;  // the tab order
  QList<QWidget*> vazane_;  // the bound boxes and the rate list
  QCheckBox* pouzeText_ = nullptr;
  QLabel* laCenaCelkem_ = nullptr;
  QPushButton* ok_ = nullptr;
  QMenu* PMenu_Rok = nullptr;
  bool sledujeZmeny_ = false;
  bool ulozenoSCastkou_ = false;
};
