#pragma once
// The save dialog of the main window's file commands (Export ISDOC…, Zálohovat databázi…):
// the file asked for, then refused where it cannot be written and replaced only after a
// question, all through the dialog seam.
#include <QString>
#include <QStringList>

class QWidget;

struct VolbaSouboru {
  QString nazevDialogu;  // objectName, for tests
  QString titulekDialogu;
  QString titulekZprav;  // of the warning and the question
  QStringList filtry;
  QString pripona;
  QString navrh;   // the file name proposed
  QString slozka;  // the folder offered
};

// The chosen file; empty when the user cancels, keeps the old file, or the name cannot be
// written (said in Czech).
QString ZvolSouborKUlozeni(QWidget* vlastnik, const VolbaSouboru& volba);
