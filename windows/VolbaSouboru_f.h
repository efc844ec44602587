#pragma once
// The file dialogs of the main window's commands, all through the dialog seam: the save
// dialog (Export ISDOC…, Zálohovat databázi…) with the file asked for, then refused where it
// cannot be written and replaced only after a question; the open dialog of a file read (the
// CNB rate list).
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
// The open dialog of a file the program reads (a rate list): an existing file, or empty when
// the user cancels. titulekZprav and pripona are not used.
QString ZvolSouborKOtevreni(QWidget* vlastnik, const VolbaSouboru& volba);
