#pragma once
// The prepared pages as a PDF file.
#include <QString>

#include "report/Sestava.h"

namespace report {

// Throws ChybaSestavy when the file cannot be written.
void zapisPdf(const Dokument& dokument, const QString& soubor,
              const Dokument::MetadataPdf& metadata);

}  // namespace report
