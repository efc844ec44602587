#pragma once
// A small XML reader for templates as other tools write them: attribute values that declare
// UTF-8 but hold code page 1250 bytes, stray ampersands, unescaped quotes inside a value.
// Only elements and attributes are kept; text between elements is not needed by templates.
#include <QAnyStringView>
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace report::xml {

struct Atribut {
  QString jmeno;
  QString hodnota;
};

struct Prvek {
  QString jmeno;
  std::vector<Atribut> atributy;
  std::vector<Prvek> deti;

  // The value of an attribute, letter case aside; null when it is missing.
  const QString* atribut(QAnyStringView jmeno) const;
};

// Limits that keep a damaged or hostile file from exhausting the process.
constexpr int kNejvetsiHloubka = 64;

// The root element. Throws ChybaSestavy for a text that is not XML, is cut short or nests
// deeper than kNejvetsiHloubka.
Prvek precti(const QByteArray& text);

// A template's text for editing and back, as its XML declaration says: a file that declares
// windows-1250 (or ISO-8859-1) is read and written whole in it, a character it has no byte for
// is written as a character reference ("&#8364;"); any other file is UTF-8. Bytes that are
// not UTF-8 in a file that claims it are the older tools' 1250 letters and are read so.
QString textSablony(const QByteArray& bajty);
QByteArray bajtySablony(const QString& text);

// The head of a template file, its first `bajtu` bytes, as text decoded as textSablony decodes
// a whole template. No value when the file cannot be opened.
std::optional<QString> hlavaSablony(const QString& soubor, qint64 bajtu);

// An attribute's value as it stands between its quotes, read as precti reads it: character
// references and the five named entities expanded, a literal tab or line break a blank, an
// ampersand that starts no reference kept.
QString rozvinEntity(QStringView hodnota);

}  // namespace report::xml
