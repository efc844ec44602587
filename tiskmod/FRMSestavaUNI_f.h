#pragma once
// The template manager: every template of the folder under one group, the name, author, file
// and description of the chosen one, its preview, PDF export, print and editing, new
// templates from a skeleton and deleting a template file.
#include <QDateTime>
#include <QDialog>
#include <vector>

#include "report/Sestava.h"

class QLabel;
class QPushButton;
class QTreeWidget;
struct StavModulu;

// One template found in the folder.
struct TInfoFR {
  QString Soubor;  // file name without folder (the full path while it is read)
  QString Nazev;   // report name, the text of its entry in the list
  QString Popis;
  QString Autor;
};

class TFRMSestavaUNI : public QDialog {
  Q_OBJECT
 public:
  TFRMSestavaUNI(QWidget* vlastnik, const StavModulu& stav);
  ~TFRMSestavaUNI() override;

  void nastavUpravy(bool povolit);  // Tl_Nova, Tl_Odstranit and Tl_Editace shown and usable

  QString SlozkaProgramu;
  std::vector<TInfoFR> Sestavy;
  QString ZakladniJmeno;  // the loaded template's file name without extension: the proposal
  report::Dokument::MetadataPdf MetadataPdf;
  report::Sestava& sestava() { return sestava_; }

  void NaplnSeznamSestav();
  // The first template of a report name; the list itself opens each entry's own file.
  QString NajdiSoubor(const QString& nazev) const;

 private:
  void FormCreate(const StavModulu& stav);
  QString slozkaSestav() const;  // with a trailing separator
  void SeznamSestavChange();
  void vyprazdniPopisky();
  void nastavAkce(bool povolit);
  void Tl_NahledClick();
  void Tl_ExportPDFClick();
  void Tl_TiskClick();
  void Tl_EditaceClick();
  void Tl_NovaClick();
  void Tl_OdstranitClick();

  report::Sestava sestava_;
  QString SlozkaSestav;
  QString PromenneSestavy;  // the caller's request, perhaps with requests of its templates
  QString pozadavek_;       // the request of the loaded template
  bool ZavritPoAkci = false;
  bool povolitUpravy_ = true;
  QTreeWidget* SeznamSestav = nullptr;
  QLabel* La_Nazev = nullptr;
  QLabel* La_Autor = nullptr;
  QLabel* La_Soubor = nullptr;
  QLabel* La_Popis = nullptr;
  QPushButton* Tl_Nova = nullptr;
  QPushButton* Tl_Odstranit = nullptr;
  QPushButton* Tl_Nahled = nullptr;
  QPushButton* Tl_ExportPDF = nullptr;
  QPushButton* Tl_Tisk = nullptr;
  QPushButton* Tl_Editace = nullptr;
  QPushButton* Tl_Storno = nullptr;
};

// Reads the report's name, description and author by a quick search of the file's head, its
// first kHlavaSablony bytes (the first `ReportOptions.Name="` and so on, up to the next double
// quote), not by reading the XML; character references and the five named entities are
// decoded.
constexpr qint64 kHlavaSablony = 64 * 1024;
void NactiInfoFR(TInfoFR& info);
// * / : ; < = > ? [ ] | „ and the double quote become "_"; everything else stays.
QString UpravNazevSouboru(const QString& nazev);
// The moment as days since 30 December 1899 with the elapsed part of the day, four decimals
// after a comma (2 January 1900 06:00:00 gives "3,2500").
QString DatumCasSestavy(const QDateTime& okamzik);
// The eleven lines of a new template, UTF-8, every attribute value escaped.
QByteArray KostraSestavy(const QString& slozkaProgramu, const QString& autor, const QString& cas,
                         const QString& nazev);
// The file a typed report name is saved as inside the folder, or a Czech reason why it
// cannot be: a separator, or a name that leaves no visible file name.
struct NazevSouboruSestavy {
  QString soubor;  // bare file name with ".fr3"; empty when refused
  QString duvod;
};
NazevSouboruSestavy SouborNoveSestavy(const QString& nazev);
