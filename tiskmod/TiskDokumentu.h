#pragma once
// Prepared pages onto a printer, one sheet a page, each scaled to the printable area.
class QPrinter;

namespace report {
class Dokument;
}

void TiskDokumentu(const report::Dokument& dokument, QPrinter& tiskarna);
