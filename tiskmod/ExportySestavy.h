#pragma once
// The prepared pages as data: the texts of every page in reading order, written as CSV,
// plain text or an XLSX workbook. docs/sablony.md tells users the rule.
#include <QString>
#include <QStringList>
#include <vector>

namespace report {
class Dokument;
}

// Rows of cells, page after page: on a page the texts are taken by their top, then their
// left edge; a text whose top lies at most kToleranceRadkuMm below the top of a row's first
// text joins that row. A memo's own line breaks become blanks. Rows of a page that share at
// least two left edges form a table: each of its left edges is a column, and a row with no text
// at a column (an empty amount prints nothing) gets an empty cell there, so that the cells
// after it stay under their headings.
constexpr double kToleranceRadkuMm = 2.0;
std::vector<QStringList> TabulkaTextu(const report::Dokument& dokument);

// Each writes the whole file or none (common/UlozeniSouboru): on a failure the old file stays
// and Chyba says why in Czech, with the file's name.
// UTF-8 with a byte order mark (so that spreadsheets guess the letters right), ";" between
// cells, a cell in double quotes only where it holds ";" or a double quote, CR LF lines. A
// cell a spreadsheet would take for a formula gets an apostrophe in front and the quotes.
void UlozCsv(const std::vector<QStringList>& tabulka, const QString& soubor);
// UTF-8, one line per row, a tab between cells.
void UlozText(const std::vector<QStringList>& tabulka, const QString& soubor);
// One sheet "Sestava"; a cell that is a whole number or amount in Czech notation ("1 452,50",
// "-3", "0,5") is stored as a number with as many decimals, any other as text.
struct VlastnostiSesitu {
  QString titulek, autor;
};
void UlozXlsx(const std::vector<QStringList>& tabulka, const QString& soubor,
              const VlastnostiSesitu& vlastnosti);

// A text starting with =, +, - or @ that is no Czech number ("-3 025,00" is one).
bool VypadaJakoVzorec(const QString& bunka);

// The value of a cell written in Czech notation, with its decimals; false for any other text
// (a leading zero such as a variable symbol "0012" stays text).
bool CeskeCislo(const QString& text, double& hodnota, int& desetinnych);
