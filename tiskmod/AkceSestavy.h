#pragma once
// What the report window and the template manager do alike around the engine: the save
// dialog with its overwrite question, the PDF export, printing, the busy cursor.
#include <QString>

#include "report/Sestava.h"

class QWidget;

// The busy cursor for as long as an action runs, restored however it ends.
struct PresypaciHodiny {
  PresypaciHodiny();
  ~PresypaciHodiny();
  PresypaciHodiny(const PresypaciHodiny&) = delete;
  PresypaciHodiny& operator=(const PresypaciHodiny&) = delete;
};

// The save dialog (named nazevDialogu for tests) proposing navrh in the user's documents, then
// our own question before an existing file is replaced, so that both go through the dialog
// seam. Temporaries of saves killed part way are cleared from the chosen folder. Empty when
// the user cancels or keeps the old file.
QString ZvolCilovySoubor(QWidget* vlastnik, const QString& nazevDialogu, const QString& titulek,
                         const QString& navrh, const QString& filtr, const QString& pripona);

// The prepared pages as a PDF where the user chooses, whole or not at all: a failure keeps the
// file that was there and throws with the reason. Returns whether a file was written.
bool ExportujPdf(QWidget* vlastnik, const report::Dokument& dokument, const QString& zakladniJmeno,
                 const report::Dokument::MetadataPdf& metadata);

// The print dialog, then the pages; returns whether they went to the printer.
bool VytiskniDokument(QWidget* vlastnik, const report::Dokument& dokument,
                      const report::Dokument::MetadataPdf& metadata);

// The pages as a PDF in a folder of their own under the system's temporary folder, handed to
// the user's mail program by xdg-email as an attachment of a new message. What stops it (no
// xdg-email, no mail program set up) is said in Czech, with where the PDF lies. Returns the
// PDF's path, empty when nothing was written.
QString PosliEmailem(const report::Dokument& dokument, const QString& zakladniJmeno,
                     const report::Dokument::MetadataPdf& metadata);
