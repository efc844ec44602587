#pragma once
// The fonts of a PDF, private to the PDF writer: each face the pages use goes in once at the
// end, as a subset TrueType (CIDFontType2, Identity-H) of the glyphs the whole document used,
// with its widths and a ToUnicode map, so the text can be searched and copied.
#include <QByteArray>
#include <map>
#include <set>
#include <vector>

namespace report::pdf {

class ObjektyPdf;

struct PismoPdf {
  int objekt = 0;
  QByteArray jmeno;           // "/F0"
  std::vector<bool> pouzite;  // by glyph
  std::set<quint32> glyfy() const;
};

class PismaPdf {
 public:
  explicit PismaPdf(ObjektyPdf& objekty) : objekty_(objekty) {}
  // The face's font, numbered and named the first time a page uses it.
  PismoPdf& pismo(int rez);
  // Every font with the glyphs marked used, to the file.
  void zapis();
  // By face id, for the pages' resources.
  const std::map<int, PismoPdf>& vsechna() const { return pisma_; }

 private:
  ObjektyPdf& objekty_;
  std::map<int, PismoPdf> pisma_;
};

}  // namespace report::pdf
