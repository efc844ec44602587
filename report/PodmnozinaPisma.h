#pragma once
// A TrueType face cut down to the glyphs a document uses, for embedding in a PDF. Glyph
// numbers stay as they are (the PDF addresses glyphs by them); the glyphs not used are left
// empty with zero metrics, so the file keeps only their small table entries, which compress
// to almost nothing.
#include <QByteArray>
#include <set>

namespace report {

class Rez;

// The glyphs with the components of composite ones; glyph 0 is always kept. An empty
// result when the face's tables cannot be read.
QByteArray podmnozinaPisma(const Rez& rez, const std::set<quint32>& glyfy);

}  // namespace report
