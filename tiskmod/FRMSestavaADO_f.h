#pragma once
// "Tiskový modul": names the report and offers preview, PDF export, print, template editing
// and close, each a thin action on the engine.
#include <QDialog>
#include <memory>

#include "report/Sestava.h"

class QLabel;
class QPushButton;
struct StavModulu;

class TFRMSestavaADO : public QDialog {
  Q_OBJECT
 public:
  TFRMSestavaADO(QWidget* vlastnik, const StavModulu& stav);
  ~TFRMSestavaADO() override;

  void nastavUpravy(bool povolit);  // Tl_Editace shown and usable

  QString SlozkaProgramu;
  QString ZakladniJmeno;  // the template's file name without extension: the PDF's proposal
  report::Dokument::MetadataPdf MetadataPdf;
  report::Sestava& sestava() { return sestava_; }

 private:
  void FormCreate(const StavModulu& stav);
  static void NastavDotaz(report::Sestava& sestava, const QString& dotaz);
  void Tl_NahledClick();
  void Tl_ExportPDFClick();
  void Tl_TiskClick();
  void Tl_EditaceClick();

  report::Sestava sestava_;
  QString dotaz_;  // what the call asked for, applied again after every edit
  QString pozadavek_;
  QLabel* La_Nadpis = nullptr;
  QPushButton* Tl_Nahled = nullptr;
  QPushButton* Tl_ExportPDF = nullptr;
  QPushButton* Tl_Tisk = nullptr;
  QPushButton* Tl_Editace = nullptr;
  QPushButton* Tl_Storno = nullptr;
};
