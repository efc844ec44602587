// The head of a template file read by the template manager's quick search gives the same
// attribute values as the engine's XML reader: one decoding, one expansion of references.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "report/XmlCteni.h"

using namespace report;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

struct Hlava {
  QByteArray bajty;
  const char* nazev;
};

class HlavaSablony : public ::testing::TestWithParam<Hlava> {};

TEST_P(HlavaSablony, GivesWhatTheReaderGives) {
  QTemporaryDir slozka;
  const QString soubor = slozka.filePath("s.fr3");
  {
    QFile f(soubor);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().bajty);
  }
  const std::optional<QString> text = xml::hlavaSablony(soubor, 64 * 1024);
  ASSERT_TRUE(text.has_value());
  const QString znacka = QStringLiteral("ReportOptions.Name=\"");
  const qsizetype z = text->indexOf(znacka) + znacka.size();
  ASSERT_GE(z, znacka.size());
  const QString nazev = xml::rozvinEntity(QStringView(*text).mid(z, text->indexOf(u'"', z) - z));
  EXPECT_EQ(nazev, u8(GetParam().nazev));

  const xml::Prvek koren = xml::precti(GetParam().bajty);
  const QString* atribut = koren.atribut(u"ReportOptions.Name");
  ASSERT_NE(atribut, nullptr);
  EXPECT_EQ(*atribut, nazev);
}

QByteArray utf16(const char* text) {
  QStringEncoder kodovac(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
  return kodovac(u8(text));
}

INSTANTIATE_TEST_SUITE_P(
    XmlCteni, HlavaSablony,
    ::testing::Values(
        Hlava{"<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport "
              "ReportOptions.Name=\"\xC4\x8C\xC3\xA1p\"/>",
              "Čáp"},
        // Older tools: 1250 bytes under a UTF-8 declaration, or a 1250 declaration.
        Hlava{"<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport "
              "ReportOptions.Name=\"\xC8\xE1p \x8Akoda\"/>",
              "Čáp Škoda"},
        Hlava{"<?xml version=\"1.0\" encoding=\"windows-1250\"?><TfrxReport "
              "ReportOptions.Name=\"\xC8\xE1p\"/>",
              "Čáp"},
        Hlava{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><TfrxReport "
              "ReportOptions.Name=\"caf\xE9\"/>",
              "café"},
        // References expanded, a stray ampersand kept, a literal line break a blank.
        Hlava{"<TfrxReport ReportOptions.Name=\"Tom &amp; &lt;1&gt; &#268;&#x161;&#13;&#10;x\"/>",
              "Tom & <1> Čš\r\nx"},
        Hlava{"<TfrxReport ReportOptions.Name=\"A & B &nic; C\"/>", "A & B &nic; C"},
        Hlava{"<TfrxReport ReportOptions.Name=\"dva\r\nradky\"/>", "dva  radky"},
        Hlava{utf16("<TfrxReport ReportOptions.Name=\"Čáp\"/>"), "Čáp"}));

TEST(XmlCteni, AMissingFileHasNoHead) {
  QTemporaryDir slozka;
  EXPECT_FALSE(xml::hlavaSablony(slozka.filePath("neni.fr3"), 1024).has_value());
}

}  // namespace
