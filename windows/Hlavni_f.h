#pragma once
// The main window: owns the program folder, the settings and the database connection with
// the invoice book and the open invoice; shows them and runs every command's dialog flow.
#include <QMainWindow>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/ZamekSlozky.h"
#include "db/Pripojeni.h"
#include "invoices/KnihaFaktur.h"
#include "invoices/OtevrenaFaktura.h"
#include "settings/Nastaveni.h"

class QAction;
class QKeyEvent;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class TKurzFaktury;
class TPohledavky;
class TPrenesenaDan;

namespace ui {
class DataSetModel;
}  // namespace ui

class THlavni : public QMainWindow {
  Q_OBJECT
 public:
  // slozkaProgramu: the folder that holds the settings, the database and "Ses".
  explicit THlavni(const QString& slozkaProgramu, QWidget* rodic = nullptr);
  ~THlavni() override;

  // Start-up failed in a way that ends the program.
  bool MaSkoncit() const { return maSkoncit_; }

  // Shared state.
  QString SlozkaProgramu;
  TNastaveni Nastaveni;
  double KoefDPH1 = 0;
  double KoefDPH2 = 0;
  double KoefDPH3 = 0;
  db::Pripojeni Spojeni;     // the database "Tarvion.mdb"
  KnihaFaktur Faktury;       // numbering, years and sums over Spojeni
  OtevrenaFaktura Otevrena;  // the invoice on screen, if any

  // Shows the invoice (zobrazit) or the no-invoice state; asks first about unsaved changes.
  void ZobrazFakturu(int id, bool zobrazit);
  bool JeOtevrenaFaktura() const;

  // The years with invoices, newest first, as a popup menu; false (and a message) when none.
  bool NaplnitMenuRoku(QMenu* menu, int tag, const std::function<void(QAction*)>& priKliknuti);
  void NastavSloupcePolozek();

  // Commands.
  QAction* Akce_NovaFaktura;
  QAction* Akce_OtevritFakturu;
  QAction* Akce_ZavritFakturu;
  QAction* Akce_UlozitFakturu;
  QAction* Akce_Storno;
  QAction* Akce_NovaPolozka;
  QAction* Akce_EditacePolozky;
  QAction* Akce_SmazaniPolozky;
  QAction* Akce_TiskFaktury;
  QAction* Akce_TiskPrijmovehoDokladu;
  QAction* Akce_ExportISDOC;
  QAction* Akce_OpravnyDoklad;
  QAction* Akce_ZalohovatDatabazi;
  QAction* Akce_Pohledavky;
  QAction* Akce_ImportVypisu;
  QAction* Akce_PlatbyVypisu;
  QAction* Akce_TiskUpominky;
  QAction* Akce_Prehledy;
  QAction* Akce_SpravceSestav;
  QAction* Akce_NastaveniRoku;
  QAction* Akce_Konfig;
  QAction* Akce_KontrolaKoefDPH;
  QAction* Akce_Napoveda;
  QAction* Akce_WebDomu;
  QAction* Akce_WebFR;
  QAction* Akce_OProgramu;
  QAction* Akce_Konec;
  QAction* Akce_StiskEnter;
  QAction* Akce_StiskVpravo;
  QAction* Akce_StiskVlevo;

  void Akce_NovaFakturaExecute();
  void Akce_OtevritFakturuExecute();
  void Akce_UlozitFakturuExecute();
  // Another user changed or removed the invoice since it was read: the typed values are
  // listed, and the invoice is shown again as stored.
  void ZmenaJinymUzivatelem(const QString& zprava);
  void Akce_NovaPolozkaExecute();
  void Akce_EditacePolozkyExecute();
  void Akce_SmazaniPolozkyExecute();
  void Akce_StornoExecute();
  void Akce_NastaveniRokuExecute();
  void Akce_KonfigExecute();
  void Akce_PrehledyExecute();
  void Akce_OProgramuExecute();
  void Akce_TiskPrijmovehoDokladuExecute();
  void Akce_SpravceSestavExecute();
  // The receivables window, kept with its filters between showings.
  void Akce_PohledavkyExecute();
  void Akce_ImportVypisuExecute();
  void Akce_PlatbyVypisuExecute();
  void Akce_TiskUpominkyExecute();
  // A corrective tax document of the open, saved invoice: asks for the reason, creates the
  // document and opens it; a refusal is said and the invoice stays as it was.
  void Akce_OpravnyDokladExecute();
  // Invoices whose payment changed (an import, an assigned payment) shown again.
  void PoZmeneUhrad(const QSet<qint64>& faktury);
  // The report request's common part, from the settings as they are now.
  QString PozadavekSestavy(const QString& cisloDokladu, const QString& sestavaSoubor,
                           const QString& nadpis, int idFaktury) const;
  // Runs a template of "Ses" through the report module; a missing one is said here.
  void SpustitSestavu(const QString& soubor, const QString& pozadavek, const QString& dotaz);
  // Prints the open invoice as a document variant (1 invoice, 2 proforma, 3 tax document,
  // 4 credit note, 6 delivery note, 10 price offer) with the invoice template variant N.
  void TiskDokladu(int kod, int variantaPredlohy);
  void Akce_KontrolaKoefDPHExecute();

 protected:
  void closeEvent(QCloseEvent* udalost) override;
  bool eventFilter(QObject* objekt, QEvent* udalost) override;

 private:
  void FormCreate();
  bool FormCloseQuery();
  void FormClose();
  void VytvorAkce();
  void VytvorOkno();
  void VytvorStranuHlavicky(QWidget* strana);
  void VytvorStranuPolozek(QWidget* strana);
  void VytvorMenu();
  // The rest of FormCreate once the database, a file or a server, is open.
  void DokonciOtevreni();
  void NavazOvladace();
  void ZmenaStavuFaktury();
  // The summary panel: the current item's figures, and with soucty the sums of the stored
  // items, which only a post, a delete or a reload of the items can change.
  void ZmenaPolozek(bool soucty);
  void RozvrhniSouhrn();
  void Navigace(bool dopredu);
  void TlacitkoData(int cislo);
  void VymazPole(const QString& pole);
  bool KlavesaPole(const QString& pole, const QKeyEvent& klavesa);
  void OtevriMenu();
  void VybratVzor(int tag);
  void VyberVzor(QAction* polozka);
  QAction* akce(const QString& nazev, const QString& titulek, const QString& napoveda,
                const QString& kategorie, const QKeySequence& zkratka,
                std::function<void()> provedeni);

  void ZakazUpravy();
  void VytvorKurzAPrenesenouDan(QWidget* skupina, QGridLayout* mrizka);
  // The header's lines of corrective documents: on an original its corrections and the
  // amount after them, on a corrective document its original and the reason field.
  QWidget* VytvorPanelOprav(QWidget* rodic);
  void ZobrazOpravy();

  ZamekSlozky zamek_;
  bool jenProCteni_ = false;  // the database can only be read: every editing command is off
  bool maSkoncit_ = false;
  bool nacteno_ = false;  // start-up got as far as the database
  bool altSam_ = false;   // Alt is down and nothing else was pressed with it
  QTabWidget* PageControl1 = nullptr;
  QLabel* La_AktualniObdobi = nullptr;
  QLabel* La_Rezim = nullptr;
  QPushButton* Tl_PMenuTisk = nullptr;
  QPushButton* Tl_VybratVzorFaktury = nullptr;
  QPushButton* Tl_VybratOdberatele = nullptr;
  QMenu* PMenu_Rok = nullptr;
  QMenu* PMenu_Tisk = nullptr;
  QTableView* DBGrid1 = nullptr;
  ui::DataSetModel* modelPolozek_ = nullptr;
  QList<QWidget*> vazaneOvladace_;  // the header's data-bound edit boxes and combo box
  TPohledavky* pohledavky_ = nullptr;
  TKurzFaktury* kurz_ = nullptr;
  TPrenesenaDan* prenesenaDan_ = nullptr;
  QWidget* Panel_Oprava = nullptr;
  QLabel* La_Opravy = nullptr;
  QLabel* La_Opravuje = nullptr;
};
