#pragma once
// The prepared pages as a PDF file.
#include <QString>

#include "report/Sestava.h"

namespace report {

// The whole file or none (common/UlozeniSouboru); throws ChybaSestavy with the reason when it
// cannot be written, and a file that was there stays as it was.
void zapisPdf(const Dokument& dokument, const QString& soubor,
              const Dokument::MetadataPdf& metadata);

}  // namespace report
