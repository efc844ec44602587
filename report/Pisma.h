#pragma once
// Font faces for layout and for the PDF: the system's face that a template's font name
// stands for (Arial is Liberation Sans through fontconfig), its glyphs and design widths.
// Text is measured with the widths the PDF embeds, so what layout decides is what prints.
#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <cstdint>
#include <vector>

#include "report/Sablona.h"

namespace report {

class Rez {
 public:
  int id = 0;
  QString rodina;    // the family found, "Liberation Sans"
  QString jmenoPdf;  // a name without blanks for the PDF, "LiberationSans-Bold"
  int jednotkyEm = 1000;
  // In em: win ascent and descent (the line height Windows programs lay out with) and the
  // typographic ones the PDF describes.
  double vzestup = 0.9, sestup = 0.2, vzestupHhea = 0.9, sestupHhea = 0.2, vyskaVersalek = 0.7;
  double podtrzeniPozice = -0.1, podtrzeniTloustka = 0.05;
  int ohraniceni[4] = {0, 0, 1000, 1000};  // the head table's box, in font units
  double sklon = 0;
  bool pevnaSirka = false;

  // Reads the face's tables. False for a face that is not TrueType (the PDF embeds glyf
  // outlines only) or whose tables are damaged.
  bool nacti(const QRawFont& surovy);
  // The glyph of a character, 0 when the face has none.
  quint32 glyf(char32_t znak);
  // Advance in em.
  double sirka(quint32 glyf) const {
    return glyf < sirky_.size() ? sirky_[glyf] / double(jednotkyEm) : 0;
  }
  uint16_t sirkaJednotky(quint32 glyf) const { return glyf < sirky_.size() ? sirky_[glyf] : 0; }
  int pocetGlyfu() const { return int(sirky_.size()); }
  // The text a glyph was made from, for the PDF's text extraction.
  const QHash<quint32, QString>& znakyGlyfu() const { return znakyGlyfu_; }
  // A table of the face's file ("glyf"), read once; empty when the face has none.
  const QByteArray& tabulka(const char* znacka) const;
  // The face at a pixel size, for painting glyph runs.
  const QRawFont& velikost(double pixely);

 private:
  QRawFont surovy_;
  std::vector<uint16_t> sirky_;
  std::vector<int32_t> rychla_;  // characters below 0x3000: glyph, -1 not looked up yet
  QHash<char32_t, quint32> ostatni_;
  QHash<quint32, QString> znakyGlyfu_;
  QHash<int, QRawFont> velikosti_;
  mutable QHash<QByteArray, QByteArray> tabulky_;
};

// The faces of the process; layout and painting run on the GUI thread only.
class Pisma {
 public:
  // The face for a template font; another one when the system has nothing for the name.
  static Rez& pro(const Pismo& pismo);
  // The face that stands in for characters a face lacks (DejaVu Sans).
  static Rez& nahradni(bool tucne, bool kurziva);
  static Rez& podleId(int id);
};

}  // namespace report
