// The template manager as the user meets it: the list of the folder, the labels, a new
// template from the skeleton, the preview with its exports, deleting, and the names it refuses.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <csignal>

#include "common/Hodiny.h"
#include "db/DataSet.h"
#include "documents/PozadavekSestavy.h"
#include "documents/SablonySpravce.h"
#include "report/Pozadavek.h"
#include "report/Sestava.h"
#include "settings/Nastaveni.h"
#include "tests/DocasnaDatabaze.h"
#include "tests/ProgramVeSlozce.h"
#include "tests/SkriptovanyOdpovidac.h"
#include "tests/SouboryVTestu.h"
#include "tiskmod/ExportySestavy.h"
#include "tiskmod/FRMSestavaUNI_f.h"
#include "tiskmod/Navrhar_f.h"
#include "tiskmod/StavModulu.h"
#include "tiskmod/Tiskmod.h"

// PrintTo sits in Qt's namespace so googletest finds it by argument-dependent lookup and prints a
// failing QString as readable text rather than as raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }
QT_END_NAMESPACE

namespace {

// The source literals are UTF-8, so every Czech text goes through fromUtf8 explicitly and never
// through the implicit const char* conversion.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Runs an outside program, waits up to 30 seconds and gives back only its standard output decoded
// as UTF-8; standard error is not read, so a failed or missing program yields an empty or partial
// text and the comparing assertion fails on that.
QString spust(const QString& program, const QStringList& argumenty) {
  QProcess p;
  QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
  // Makes Python print UTF-8 whatever the locale of the test machine is, so Czech letters in cell
  // texts reach the comparison unchanged.
  prostredi.insert("PYTHONIOENCODING", "utf-8");
  p.setProcessEnvironment(prostredi);
  p.start(program, argumenty);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// -layout keeps texts that share a line on one output line, and "-" sends the text to standard
// output, where spust collects it.
QString pdfText(const QString& soubor) { return spust("pdftotext", {"-layout", soubor, "-"}); }

// Cells of the first sheet as "A1 s text" / "B2 n 1452.5", read by Python's own zip and XML.
QString bunkyXlsx(const QString& soubor) {
  // Cells of type "s" hold an index into the shared-strings list, which is joined from all its t
  // elements; every other cell prints its raw v value, so a numeric cell shows as e.g. "B2 n
  // 1452.5" and a text cell as "A1 s Položka".
  static const char* skript = R"(
import sys, zipfile, xml.etree.ElementTree as ET
m = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
z = zipfile.ZipFile(sys.argv[1])
sdilene = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).iter(m + 'si'):
        sdilene.append(''.join(t.text or '' for t in si.iter(m + 't')))
for c in ET.fromstring(z.read('xl/worksheets/sheet1.xml')).iter(m + 'c'):
    v = c.find(m + 'v')
    if c.get('t') == 's':
        print(c.get('r'), 's', sdilene[int(v.text)])
    else:
        print(c.get('r'), 'n', v.text)
)";
  return spust("python3", {"-c", skript, soubor});
}

// Reads the whole file; a file that cannot be opened gives an empty array, which then fails the
// comparison that uses it.
QByteArray obsah(const QString& soubor) {
  QFile f(soubor);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// ASSERT_TRUE in a void helper returns only from this helper, so the calling test goes on after a
// failed open with the failure already recorded.
void zapis(const QString& soubor, const QByteArray& text) {
  QFile f(soubor);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << soubor.toStdString();
  f.write(text);
}

// A template with what the list shows: name, author and description, as other tools write
// them.
QByteArray sablona(const QString& nazev, const QString& autor = "Jana", const QString& popis = "") {
  // A null name leaves the Name attribute out entirely, which is how the unnamed template is made;
  // an empty but non-null name would still write Name="". Author and description go in unescaped,
  // so callers can pass entities such as &#13;&#10;, which the reader turns into CR LF.
  QString koren = "<TfrxReport Version=\"5.6\"";
  if (!nazev.isNull()) koren += " ReportOptions.Name=\"" + nazev + "\"";
  koren +=
      " ReportOptions.Author=\"" + autor + "\" ReportOptions.Description.Text=\"" + popis + "\">";
  // The declaration is followed by CR LF; the memo text uses [NazevSubjektu], so loading or
  // previewing this template needs a request that gives that variable.
  return (R"(<?xml version="1.0" encoding="utf-8"?>)"
          "\r\n" +
          koren +
          R"(<TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297">
<TfrxReportTitle Name="ReportTitle1" Height="30" Top="0" Width="718"><TfrxMemoView Name="M" Left="0" Top="0" Width="500" Height="20" Text="Obsah [NazevSubjektu]"/></TfrxReportTitle>
</TfrxReportPage></TfrxReport>)")
      .toUtf8();
}

// The memos a user puts on a new template in the designer: two rows of two texts, one text
// from the request; the skeleton's footer adds the page number.
const char* kTitulSMemy =
    R"(<TfrxReportTitle Name="ReportTitle1" Height="60" Left="0" Top="18,89765" Width="718,1107">
<TfrxMemoView Name="A" Left="0" Top="0" Width="300" Height="18,89765" Text="Položka"/>
<TfrxMemoView Name="B" Left="400" Top="0" Width="300" Height="18,89765" Text="Cena; celkem"/>
<TfrxMemoView Name="C" Left="400" Top="20" Width="300" Height="18,89765" Text="1 452,50"/>
<TfrxMemoView Name="D" Left="0" Top="21" Width="300" Height="18,89765" Text="Chléb &quot;žitný&quot;"/>
<TfrxMemoView Name="E" Left="0" Top="40" Width="700" Height="18,89765" Text="Pro [NazevSubjektu]"/>
</TfrxReportTitle>)";

// Root ignores folder permissions; for the length of a test it gives up the capabilities
// that let it, on this thread only.
struct BezObchazeniPrav {
  // Version 3 of the capability interface with pid 0, which the kernel takes as the calling
  // thread; this header is reused unchanged by the destructor's capset.
  __user_cap_header_struct hlavicka{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 splits each capability set into two 32-bit words; the three capabilities cleared
  // below all have numbers under 32, so only word 0 is changed.
  __user_cap_data_struct puvodni[2]{};
  bool zmeneno = false;
  BezObchazeniPrav() {
    // If capget fails, zmeneno stays false and the destructor restores nothing, so the test then
    // runs with whatever rights the thread already had.
    if (syscall(SYS_capget, &hlavicka, puvodni) != 0) return;
    __user_cap_data_struct nove[2] = {puvodni[0], puvodni[1]};
    // Only the effective set loses the bits; the permitted set keeps them, which is what lets the
    // destructor raise them again with capset.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
      nove[0].effective &= ~(1u << cap);
    zmeneno = syscall(SYS_capset, &hlavicka, nove) == 0;
  }
  ~BezObchazeniPrav() {
    // Restores the saved sets only when the lowering succeeded; the tests end the object's scope
    // before their assertions, so cleanup in TearDown runs with full rights again.
    if (zmeneno) syscall(SYS_capset, &hlavicka, puvodni);
  }
};

// A template folder beside the test program, as "Ses" is beside Tarvion.
struct SeSpravcem : ::testing::Test {
  // The process id in the folder name keeps test processes run in parallel from sharing a folder
  // beside the same binary.
  QString slozka = "SesSpravce" + QString::number(QCoreApplication::applicationPid());
  // The window is given only the folder's name in SlozkaSestav, and the tests expect it to look
  // for that folder beside the running program, so every path here is built from this directory.
  QDir programu{QCoreApplication::applicationDirPath()};
  DocasnaDatabaze db;
  QTemporaryDir vystup;
  SkriptovanyOdpovidac odpovidac;

  void SetUp() override {
    // Removes anything a crashed earlier run left under the same name before creating the folder
    // fresh.
    QDir(cesta()).removeRecursively();
    programu.mkpath(slozka);
    // The fixed clock makes the skeleton's creation stamp predictable: 15 March 2017 10:30 becomes
    // "42809,4375", which the lifecycle test looks for.
    Hodiny::nastav(QDateTime(QDate(2017, 3, 15), QTime(10, 30)));
  }
  void TearDown() override {
    // Read-only tests leave the folder without write permission; it is given back first, or
    // removeRecursively could not delete the files inside.
    QFile::setPermissions(cesta(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(cesta()).removeRecursively();
    Hodiny::nastav({});
  }

  QString cesta(const QString& soubor = {}) const {
    // With no file name the folder's own path comes back with no trailing slash, which the tests
    // also use to build the sibling "_SES_SK" path.
    return programu.filePath(slozka) + (soubor.isEmpty() ? "" : "/" + soubor);
  }
  // The request is a "name|value" list; Pripojeni points into the fixture's database member, so a
  // state made here must not outlive the fixture.
  StavModulu stav(const QString& pozadavek = {}) {
    StavModulu s;
    s.SlozkaSestav = slozka;
    s.PromenneSestavy = pozadavek;
    s.Pripojeni = &db.pripojeni;
    return s;
  }
  static QPushButton* tlacitko(QWidget& okno, const char* nazev) {
    return okno.findChild<QPushButton*>(nazev);
  }
  static QString popisek(QWidget& okno, const char* nazev) {
    return okno.findChild<QLabel*>(nazev)->text();
  }
  static QTreeWidget* seznam(QWidget& okno) { return okno.findChild<QTreeWidget*>("SeznamSestav"); }
  // Reads only the children of the first top-level item, the single group; with no group at all
  // the loop never runs and the list is empty.
  static QStringList polozky(QWidget& okno) {
    QStringList v;
    QTreeWidgetItem* skupina = seznam(okno)->topLevelItem(0);
    for (int i = 0; skupina && i < skupina->childCount(); ++i) v << skupina->child(i)->text(0);
    return v;
  }
  static void vyber(QWidget& okno, int i) {
    // Assumes the group exists; setting the current item is what makes the window load that
    // template and fill its labels, as the tests expect.
    seznam(okno)->setCurrentItem(seznam(okno)->topLevelItem(0)->child(i));
  }
  static QStringList souboryVe(const QString& slozka) {
    // Hidden files are included so that a temporary file left by a failed write would show up;
    // names are sorted so lists can be compared directly.
    return QDir(slozka).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  // Answers the name box with a text.
  void zadejNazev(const QString& nazev) {
    // Queues the answer for the next dialog the window opens; it checks that this is the name box
    // with its title, prompt and an empty preset, and answers Rejected if any other dialog came
    // first.
    odpovidac.potom([nazev](QDialog& d) {
      auto* vstup = qobject_cast<QInputDialog*>(&d);
      EXPECT_NE(vstup, nullptr);
      if (!vstup) return int(QDialog::Rejected);
      EXPECT_EQ(vstup->windowTitle(), "Název sestavy ...");
      EXPECT_EQ(vstup->labelText(), u8("Zadejte název sestavy:"));
      EXPECT_EQ(vstup->textValue(), "");
      vstup->setTextValue(nazev);
      return int(QDialog::Accepted);
    });
  }
  // Answers a save dialog with a file in the output folder, checking what it proposed.
  void ulozJako(const QString& dialog, const QString& navrh, const QString& cil) {
    // Checks the dialog by object name and that the proposed file ends with "/" plus the expected
    // name, then swaps in the target in the output folder; answers are used in the order they were
    // queued.
    odpovidac.potom([dialog, navrh, cil](QDialog& d) {
      auto* volba = qobject_cast<QFileDialog*>(&d);
      EXPECT_NE(volba, nullptr);
      if (!volba) return int(QDialog::Rejected);
      EXPECT_EQ(d.objectName(), dialog);
      EXPECT_TRUE(volba->selectedFiles().value(0).endsWith("/" + navrh))
          << volba->selectedFiles().value(0).toStdString();
      volba->selectFile(cil);
      return int(QDialog::Accepted);
    });
  }
};

TEST_F(SeSpravcem, ListsTheFolderUnderOneGroupAndLoadsTheFirst) {
  // The description's entities decode to CR LF, so the test later expects "Doklad\r\ns DPH" both
  // in the loaded data and in the label.
  zapis(cesta("Faktura1.fr3"), sablona("Faktura", u8("Jan Čapek"), "Doklad&#13;&#10;s DPH"));
  zapis(cesta("DodaciList.fr3"), sablona("Dodaci list"));
  // The null name writes no Name attribute, giving an entry with an empty text that must still
  // load when chosen.
  zapis(cesta("bez_nazvu.fr3"), sablona(QString()));
  // A second file carrying the name "Faktura" checks that entries are told apart by file, not by
  // name.
  zapis(cesta("Kopie.fr3"), sablona("Faktura", "Kopie"));
  zapis(cesta(".skryta.fr3"), sablona("Skrytá"));
  zapis(cesta("jiny.txt"), sablona("Text"));
  // A folder whose name ends in .fr3 must not be taken for a template.
  programu.mkpath(slozka + "/slozka.fr3");
  {
    // Opening for Append keeps the content; setting the modification time through the open file
    // gives a known stamp for the tooltip, "1.12.2016 8:05", and the block closes the file before
    // the window reads the folder.
    QFile f(cesta("DodaciList.fr3"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.setFileTime(QDateTime(QDate(2016, 12, 1), QTime(8, 5)), QFileDevice::FileModificationTime);
  }

  TFRMSestavaUNI okno(nullptr, stav("NazevSubjektu|Firma"));
  EXPECT_TRUE(odpovidac.zobrazene().empty());
  QTreeWidgetItem* skupina = seznam(okno)->topLevelItem(0);
  ASSERT_NE(skupina, nullptr);
  EXPECT_EQ(seznam(okno)->topLevelItemCount(), 1);
  EXPECT_EQ(skupina->text(0), u8("Základní"));
  EXPECT_TRUE(skupina->font(0).bold());
  // By file name, letter case aside; no hidden files, no folders, nothing but .fr3.
  EXPECT_EQ(polozky(okno), QStringList({"", "Dodaci list", "Faktura", "Faktura"}));
  // Sestavy follows the list's order, so index 2 is the third entry, Faktura1.fr3.
  EXPECT_EQ(okno.Sestavy.size(), 4u);
  EXPECT_EQ(okno.Sestavy[2].Soubor, "Faktura1.fr3");
  EXPECT_EQ(okno.Sestavy[2].Autor, u8("Jan Čapek"));
  EXPECT_EQ(okno.Sestavy[2].Popis, "Doklad\r\ns DPH");
  EXPECT_EQ(skupina->child(1)->toolTip(0), u8("Soubor: DodaciList.fr3\nZměněn: 1.12.2016 8:05"));

  // The first entry is chosen: a template without a name is loaded all the same.
  EXPECT_EQ(seznam(okno)->currentItem(), skupina->child(0));
  EXPECT_EQ(popisek(okno, "La_Soubor"), "bez_nazvu.fr3");
  // ZakladniJmeno is the file name without .fr3; exports later propose it as their file name.
  EXPECT_EQ(okno.ZakladniJmeno, "bez_nazvu");

  vyber(okno, 2);
  EXPECT_EQ(popisek(okno, "La_Nazev"), "Faktura");
  EXPECT_EQ(popisek(okno, "La_Autor"), u8("Jan Čapek"));
  EXPECT_EQ(popisek(okno, "La_Soubor"), "Faktura1.fr3");
  EXPECT_EQ(popisek(okno, "La_Popis"), "Doklad\r\ns DPH");
  EXPECT_EQ(okno.ZakladniJmeno, "Faktura1");
  // Only the variables the request gives are set, here the single NazevSubjektu from
  // "NazevSubjektu|Firma".
  EXPECT_EQ(okno.sestava().jmenaPromennych(), QStringList({"NazevSubjektu"}));

  // Two templates of one name: each entry loads its own file.
  vyber(okno, 3);
  EXPECT_EQ(popisek(okno, "La_Soubor"), "Kopie.fr3");
  EXPECT_EQ(popisek(okno, "La_Autor"), "Kopie");
  EXPECT_EQ(okno.ZakladniJmeno, "Kopie");
  // The PDF title comes from the template's name, not from its file, so Kopie.fr3 still gets
  // "Faktura".
  EXPECT_EQ(okno.MetadataPdf.titulek, "Faktura");
  // NajdiSoubor matches names with exact letter case and returns the first file in list order, so
  // "Faktura" gives Faktura1.fr3 and "faktura" gives nothing.
  EXPECT_EQ(okno.NajdiSoubor("Faktura"), "Faktura1.fr3");
  EXPECT_EQ(okno.NajdiSoubor("faktura"), "");

  // The group: labels empty, the template's actions off, PDF export as it was, and a double
  // click still previews the template loaded before.
  seznam(okno)->setCurrentItem(skupina);
  for (const char* l : {"La_Nazev", "La_Autor", "La_Soubor", "La_Popis"})
    EXPECT_EQ(popisek(okno, l), "") << l;
  for (const char* t : {"Tl_Nova", "Tl_Odstranit", "Tl_Nahled", "Tl_Tisk", "Tl_Editace"})
    EXPECT_FALSE(tlacitko(okno, t)->isEnabled()) << t;
  EXPECT_TRUE(tlacitko(okno, "Tl_ExportPDF")->isEnabled());
  // The queued answer checks that the preview opens with one page; zbyvajici() returning 0
  // afterwards proves that the double click on the group really opened it.
  odpovidac.potom([](QDialog& d) {
    EXPECT_EQ(d.objectName(), "Nahled");
    EXPECT_EQ(d.findChild<QLabel*>("La_Strana")->text(), "Strana 1 z 1");
    return int(QDialog::Accepted);
  });
  emit seznam(okno)->itemDoubleClicked(skupina, 0);
  EXPECT_EQ(odpovidac.zbyvajici(), 0);
}

TEST_F(SeSpravcem, ATemplateThatCannotBeReadIsSaidAndTheLabelsStay) {
  zapis(cesta("A.fr3"), sablona("A", "Eva"));
  // B is cut off in the middle of the XML; its name still lists because the list only reads
  // attributes from the file's head.
  zapis(cesta("B.fr3"), "<TfrxReport ReportOptions.Name=\"B\"><TfrxReportPage");
  TFRMSestavaUNI okno(nullptr, stav());
  EXPECT_EQ(polozky(okno), QStringList({"A", "B"})) << "the list reads names, not the XML";
  // The Ok answer is queued before choosing B, because the failed load shows a message box at once
  // and the scripted answerer must already have its reply.
  odpovidac.stiskni(QMessageBox::Ok);
  vyber(okno, 1);
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Critical);
  // After the failed load the labels keep the previous template's values and the preview stays
  // enabled, as the test's name says.
  EXPECT_EQ(popisek(okno, "La_Nazev"), "A");
  EXPECT_EQ(popisek(okno, "La_Autor"), "Eva");
  EXPECT_TRUE(tlacitko(okno, "Tl_Nahled")->isEnabled());
}

TEST_F(SeSpravcem, TheBundledTemplatesAreListedByTheirNames) {
  // Expected names come from the engine's own loading of each bundled file, taken in the same
  // case-insensitive file order as the list, so the two lists compare entry by entry.
  const QDir dodavane(QString(TARVION_ZDROJE) + "/resources/Ses");
  QStringList ocekavane;
  for (const QString& s :
       dodavane.entryList({"*.fr3"}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
    QFile::copy(dodavane.filePath(s), cesta(s));
    report::Sestava sestava;
    sestava.nactiSoubor(cesta(s));
    ocekavane << sestava.nazev();
  }
  ASSERT_FALSE(ocekavane.isEmpty());
  TFRMSestavaUNI okno(nullptr, stav());
  EXPECT_EQ(polozky(okno), ocekavane);
  EXPECT_FALSE(ocekavane.contains(""));
  EXPECT_TRUE(seznam(okno)->topLevelItem(0)->child(0)->toolTip(0).contains(u8("Změněn: ")));
}

TEST_F(SeSpravcem, LayoutTextsAndTheSlovakFolder) {
  TFRMSestavaUNI okno(nullptr, stav());
  EXPECT_EQ(okno.windowTitle(), u8("Tiskový modul"));
  // Sizes and positions are compared in pixels exactly, so any change to the window's layout has
  // to change this table with it.
  EXPECT_EQ(okno.size(), QSize(689, 447));
  const struct {
    const char* nazev;
    const char* text;
    const char* napoveda;
    QRect kde;
  } tlacitka[] = {
      {"Tl_Nova", "Nová", "Založení nové sestavy", {280, 328, 75, 25}},
      {"Tl_Odstranit", "Odstranit", "Odstranění sestavy", {360, 328, 75, 25}},
      {"Tl_Nahled", "Náhled", "Náhled sestavy", {280, 408, 75, 25}},
      {"Tl_ExportPDF", "Export PDF", "Export sestavy do dokumentu PDF", {360, 408, 75, 25}},
      {"Tl_Tisk", "Tisk", "Tisk sestavy", {440, 408, 75, 25}},
      {"Tl_Editace", "Editace", "Editace sestavy", {520, 408, 75, 25}},
      {"Tl_Storno", "Konec", "Stornování formuláře", {600, 408, 75, 25}},
  };
  for (const auto& t : tlacitka) {
    QPushButton* b = tlacitko(okno, t.nazev);
    ASSERT_NE(b, nullptr) << t.nazev;
    EXPECT_EQ(b->text(), u8(t.text)) << t.nazev;
    EXPECT_EQ(b->toolTip(), u8(t.napoveda)) << t.nazev;
    EXPECT_EQ(b->geometry(), t.kde) << t.nazev;
  }
  // The preview is the default button, so Enter in the window starts the preview.
  EXPECT_TRUE(tlacitko(okno, "Tl_Nahled")->isDefault());
  EXPECT_EQ(tlacitko(okno, "Tl_Nova")->focusPolicy(), Qt::ClickFocus);
  for (const auto& [nazev, text] :
       std::vector<std::pair<const char*, const char*>>{{"Popiska_Nazev", "Název sestavy:"},
                                                        {"Popiska_Autor", "Autor sestavy:"},
                                                        {"La_Popiska_Soubor", "Jméno souboru:"},
                                                        {"Popiska_Popis", "Popis sestavy:"}})
    EXPECT_EQ(popisek(okno, nazev), u8(text));
  EXPECT_EQ(seznam(okno)->geometry(), QRect(8, 8, 257, 425));
  EXPECT_TRUE(okno.findChild<QLabel*>("La_Popis")->wordWrap());
  EXPECT_NE(okno.findChild<QFrame*>("Linka7"), nullptr);
  // An empty folder: nothing listed, nothing chosen, the labels empty.
  EXPECT_EQ(seznam(okno)->topLevelItemCount(), 0);
  EXPECT_EQ(popisek(okno, "La_Nazev"), "");

  // A folder name ending in "_SES_SK" switches the window to Slovak: button texts change while the
  // captions and tooltips stay Czech, as the expectations below show.
  StavModulu sk = stav();
  sk.SlozkaSestav = slozka + "_SES_SK";  // no such folder: no list, no error
  TFRMSestavaUNI slovenske(nullptr, sk);
  EXPECT_EQ(slovenske.windowTitle(), u8("Tlačový modul"));
  QStringList texty;
  for (const auto& t : tlacitka) texty << tlacitko(slovenske, t.nazev)->text();
  EXPECT_EQ(texty, QStringList({u8("Nová"), u8("Odstrániť"), u8("Náhľad"), "Export PDF", u8("Tlač"),
                                u8("Editácia"), "Koniec"}));
  EXPECT_EQ(popisek(slovenske, "Popiska_Nazev"), u8("Název sestavy:"));
  EXPECT_EQ(tlacitko(slovenske, "Tl_Nahled")->toolTip(), u8("Náhled sestavy"));
  // A missing folder shows no message when the window opens; the error only comes when something
  // needs the folder.
  EXPECT_TRUE(odpovidac.zobrazene().empty());

  // Without the folder a new template is an error that names it; nothing is created.
  zadejNazev("Nova");
  // The name answer and then the Ok answer are queued in the order the dialogs appear: the name
  // box first, then the error.
  odpovidac.stiskni(QMessageBox::Ok);
  tlacitko(slovenske, "Tl_Nova")->click();
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Critical);
  EXPECT_TRUE(odpovidac.posledni().text.contains(u8("_SES_SK“ neexistuje")))
      << odpovidac.posledni().text.toStdString();
  // The error must not create the folder as a side effect.
  EXPECT_FALSE(QFileInfo::exists(cesta() + "_SES_SK"));
}

TEST_F(SeSpravcem, WithoutEditingTheEditButtonsStayHiddenAndOff) {
  zapis(cesta("A.fr3"), sablona("A"));
  zapis(cesta("B.fr3"), sablona("B"));
  TFRMSestavaUNI okno(nullptr, stav());
  // Turning editing off must both hide and disable the three editing buttons; show() is needed
  // because isVisible() is false for any widget of a window that was never shown.
  okno.nastavUpravy(false);
  okno.show();
  vyber(okno, 1);
  for (const char* t : {"Tl_Nova", "Tl_Odstranit", "Tl_Editace"}) {
    EXPECT_FALSE(tlacitko(okno, t)->isVisible()) << t;
    EXPECT_FALSE(tlacitko(okno, t)->isEnabled()) << t;
  }
  EXPECT_TRUE(tlacitko(okno, "Tl_Nahled")->isEnabled());
  // Escape closes a QDialog by rejecting it, which hides the window.
  QTest::keyClick(&okno, Qt::Key_Escape);
  EXPECT_FALSE(okno.isVisible());
}

// The whole life of a template: created with Czech letters and XML's special characters in
// its name, filled in the designer, found again by a new window, previewed, exported to every
// format of the preview, mailed, and deleted.
TEST_F(SeSpravcem, ATemplateIsCreatedEditedPreviewedExportedAndDeleted) {
  zapis(cesta("Zaklad.fr3"), sablona(u8("Základ")));
  // The name carries Czech letters and all of &, ", < and >, so it tests both the XML escaping in
  // the skeleton and the file-name rules at once.
  const QString nazev = u8("Žluťoučký kůň & \"Jerry\" <1>");
  // Only the double quotes and angle brackets become underscores; the ampersand, spaces and
  // letters stay, matching UpravNazevSouboru below.
  const QString soubor = u8("Žluťoučký kůň & _Jerry_ _1_.fr3");
  const QString pozadavek = u8("NazevSubjektu|Pekárna U Čápa");
  {
    // The first window lives in its own block so it is destroyed before a second window reads the
    // folder from scratch.
    TFRMSestavaUNI okno(nullptr, stav(pozadavek));
    zadejNazev(nazev);
    tlacitko(okno, "Tl_Nova")->click();
    // No message box at all may be shown while creating the template.
    EXPECT_EQ(odpovidac.texty(), QStringList());
    EXPECT_EQ(souboryVe(cesta()), QStringList({"Zaklad.fr3", soubor}));
    EXPECT_EQ(polozky(okno), QStringList({u8("Základ"), nazev}));
    const QByteArray kostra = obsah(cesta(soubor));
    EXPECT_TRUE(kostra.contains(
        u8("ReportOptions.Name=\"Žluťoučký kůň &amp; &quot;Jerry&quot; &lt;1&gt;\"").toUtf8()));
    EXPECT_TRUE(kostra.contains(u8("PrintOptions.Printer=\"Předvolená\"").toUtf8()));
    // The creation stamp follows from the fixed clock: 42809 whole days plus 10.5 of 24 hours,
    // 0.4375 of a day.
    EXPECT_TRUE(kostra.contains("ReportOptions.CreateDate=\"42809,4375\""));

    // The designer: the user puts texts on the title band and saves.
    vyber(okno, 1);
    EXPECT_EQ(popisek(okno, "La_Nazev"), nazev);
    // The skeleton writes the name as the description too, so both labels show it.
    EXPECT_EQ(popisek(okno, "La_Popis"), nazev);
    EXPECT_EQ(popisek(okno, "La_Soubor"), soubor);
    odpovidac.potom([](QDialog& d) {
      auto* navrhar = qobject_cast<TNavrhar*>(&d);
      auto* text = d.findChild<QPlainTextEdit*>("Ed_Sablona");
      QString xml = text->toPlainText();
      // The skeleton keeps the title band on one line, so replacing from "<TfrxReportTitle" to the
      // next newline swaps in exactly the band with the five memos.
      const qsizetype z = xml.indexOf("<TfrxReportTitle");
      xml.replace(z, xml.indexOf("\n", z) - z, u8(kTitulSMemy));
      text->setPlainText(xml);
      // The preview is refreshed before saving; an empty La_Chyba means the edited XML parsed, and
      // Rejected then closes the designer after the save.
      navrhar->obnovNahled();
      EXPECT_EQ(d.findChild<QLabel*>("La_Chyba")->text(), "");
      EXPECT_TRUE(navrhar->uloz());
      return int(QDialog::Rejected);
    });
    tlacitko(okno, "Tl_Editace")->click();
    // After editing, the window must still hold the same file by its absolute path, not a copy or
    // a new file.
    EXPECT_EQ(okno.sestava().soubor(), QFileInfo(cesta(soubor)).absoluteFilePath())
        << "the edited template is still that file's";
  }

  // A new window finds it by its exact name.
  TFRMSestavaUNI okno(nullptr, stav(pozadavek));
  // Showing the window gives the visibility check after the preview a meaning.
  okno.show();
  ASSERT_EQ(polozky(okno).value(1), nazev);
  vyber(okno, 1);
  EXPECT_EQ(popisek(okno, "La_Nazev"), nazev);
  EXPECT_EQ(okno.ZakladniJmeno, u8("Žluťoučký kůň & _Jerry_ _1_"));

  // The preview and its exports, each proposing the template's file name.
  QTemporaryDir posta;
  // A script named xdg-email writes each of its arguments on its own line into a file named zaznam
  // beside it, so the test can read back what the mail button passed.
  zapis(posta.filePath("xdg-email"),
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/zaznam\"\n");
  QFile::setPermissions(posta.filePath("xdg-email"), QFile::ReadOwner | QFile::ExeOwner);
  const QByteArray cesty = qgetenv("PATH");
  // The script's folder is put first on PATH so it is found before any system program of that
  // name; PATH is restored as soon as the preview returns.
  qputenv("PATH", QFile::encodeName(posta.path()) + ":" + cesty);
  const QString zaklad = okno.ZakladniJmeno;
  // The four save answers are queued inside the preview's answer, before the buttons are clicked,
  // and each click opens its save dialog in that same order, so the order of ulozJako calls must
  // match the order of the buttons.
  odpovidac.potom([&](QDialog& d) {
    EXPECT_EQ(d.objectName(), "Nahled");
    ulozJako("UlozitPDF", zaklad + ".pdf", vystup.filePath("s.pdf"));
    ulozJako("UlozitCSV", zaklad + ".csv", vystup.filePath("s.csv"));
    ulozJako("UlozitText", zaklad + ".txt", vystup.filePath("s.txt"));
    ulozJako("UlozitXLSX", zaklad + ".xlsx", vystup.filePath("s.xlsx"));
    for (const char* t :
         {"Tl_ExportPDF", "Tl_ExportCSV", "Tl_ExportText", "Tl_ExportXLSX", "Tl_EMail"})
      d.findChild<QPushButton*>(t)->click();
    return int(QDialog::Accepted);
  });
  tlacitko(okno, "Tl_Nahled")->click();
  qputenv("PATH", cesty);
  EXPECT_TRUE(okno.isVisible()) << "without ZavritPoAkci the manager stays";
  EXPECT_EQ(odpovidac.texty(), QStringList());

  const QString pdf = pdfText(vystup.filePath("s.pdf"));
  for (const char* text :
       {"Položka", "Cena; celkem", "Chléb \"žitný\"", "1 452,50", "Pro Pekárna U Čápa"})
    EXPECT_TRUE(pdf.contains(u8(text))) << text << "\n" << pdf.toStdString();
  // Expected CSV: a UTF-8 byte order mark, semicolons, a cell holding a semicolon quoted, inner
  // quotes doubled, CR LF line ends; memos D at top 21 and C at top 20 share a row ordered by left
  // edge, and the footer's page number makes the last row "1".
  EXPECT_EQ(obsah(vystup.filePath("s.csv")),
            QByteArray("\xEF\xBB\xBF") +
                u8("Položka;\"Cena; celkem\"\r\n\"Chléb \"\"žitný\"\"\";1 452,50\r\n"
                   "Pro Pekárna U Čápa\r\n1\r\n")
                    .toUtf8());
  // The text export uses tabs and LF with no byte order mark, but the same rows as the CSV.
  EXPECT_EQ(QString::fromUtf8(obsah(vystup.filePath("s.txt"))),
            u8("Položka\tCena; celkem\nChléb \"žitný\"\t1 452,50\nPro Pekárna U Čápa\n1\n"));
  // "1 452,50" becomes the number 1452.5 and the page number the number 1; all other cells are
  // shared strings.
  EXPECT_EQ(bunkyXlsx(vystup.filePath("s.xlsx")),
            u8("A1 s Položka\nB1 s Cena; celkem\nA2 s Chléb \"žitný\"\nB2 n 1452.5\n"
               "A3 s Pro Pekárna U Čápa\nA4 n 1\n"));
  // SkipEmptyParts drops the empty piece after the script's last newline, leaving exactly two
  // arguments.
  const QStringList posta_argumenty =
      QString::fromUtf8(obsah(posta.filePath("zaznam"))).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(posta_argumenty.size(), 2);
  EXPECT_EQ(posta_argumenty[0], "--attach");
  EXPECT_TRUE(posta_argumenty[1].endsWith("/" + zaklad + ".pdf"));
  EXPECT_TRUE(pdfText(posta_argumenty[1]).contains(u8("Pro Pekárna U Čápa")));
  // The attached PDF lies in a folder of its own, which is removed so the test leaves nothing
  // behind.
  QDir(QFileInfo(posta_argumenty[1]).path()).removeRecursively();

  // Deleting asks first; No keeps the file, Yes deletes that file alone.
  odpovidac.stiskni(QMessageBox::No);
  tlacitko(okno, "Tl_Odstranit")->click();
  EXPECT_EQ(odpovidac.posledni().titulek, u8("Odstranění sestavy"));
  EXPECT_EQ(odpovidac.posledni().text, u8("Opravdu chcete odstranit sestavu \"") + nazev + "\"?");
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Warning);
  EXPECT_EQ(odpovidac.posledni().vychozi, QMessageBox::No);
  EXPECT_TRUE(QFileInfo::exists(cesta(soubor)));
  // Yes answers the question and Ok the success message, chained in the order the two boxes
  // appear.
  odpovidac.stiskni(QMessageBox::Yes).stiskni(QMessageBox::Ok);
  tlacitko(okno, "Tl_Odstranit")->click();
  EXPECT_EQ(odpovidac.posledni().text, u8("Sestava byla úspěšně odstraněna."));
  EXPECT_EQ(souboryVe(cesta()), QStringList({"Zaklad.fr3"}));
  EXPECT_EQ(polozky(okno), QStringList({u8("Základ")}));
  // After deleting, the remaining template becomes the chosen one and its file name shows.
  EXPECT_EQ(popisek(okno, "La_Soubor"), "Zaklad.fr3");
}

// Names that would put a file outside the folder, or nowhere, are refused before anything is
// written; so are empty names.
struct Odmitnuti {
  const char* nazev;
  // Only a part of the message is compared, so the wording around it can change without breaking
  // the cases.
  const char* zprava;  // a part of the message
};
// Gives googletest a readable name for each case in failure output.
void PrintTo(const Odmitnuti& o, std::ostream* os) { *os << '"' << o.nazev << '"'; }
class OdmitnutyNazev : public SeSpravcem, public ::testing::WithParamInterface<Odmitnuti> {};

TEST_P(OdmitnutyNazev, IsRefusedWithAMessageAndNoFile) {
  TFRMSestavaUNI okno(nullptr, stav());
  // The program's folder is listed before the attempt so that a file written outside the template
  // folder, for example by "../venku", would show as a difference.
  const QStringList predtim = souboryVe(programu.path());
  zadejNazev(u8(GetParam().nazev));
  odpovidac.stiskni(QMessageBox::Ok);
  tlacitko(okno, "Tl_Nova")->click();
  EXPECT_EQ(odpovidac.posledni().titulek, u8("Zpráva"));
  EXPECT_TRUE(odpovidac.posledni().text.contains(u8(GetParam().zprava)))
      << odpovidac.posledni().text.toStdString();
  EXPECT_EQ(souboryVe(cesta()), QStringList());
  EXPECT_EQ(souboryVe(programu.path()), predtim);
}

// The cases cover a name of blanks only, slashes and backslashes, names starting with a dot even
// after leading blanks, a control character and an over-long name; each must name its reason.
INSTANTIATE_TEST_SUITE_P(
    SeSpravcem, OdmitnutyNazev,
    ::testing::Values(Odmitnuti{"   ", "Nebyl zadan žádný název."},
                      Odmitnuti{"../venku", "lomítko"}, Odmitnuti{"/tmp/venku", "lomítko"},
                      Odmitnuti{"..\\venku", "lomítko"}, Odmitnuti{"A/B: test", "lomítko"},
                      Odmitnuti{"..", "tečkou"}, Odmitnuti{".skryta", "tečkou"},
                      Odmitnuti{" .x", "tečkou"}, Odmitnuti{"a\tb", "řídicí"},
                      Odmitnuti{"ŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽ"
                                "ŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽ"
                                "ŽŽŽŽŽŽŽŽ",
                                "příliš dlouhý"}));

TEST_F(SeSpravcem, ANewTemplateOverAnExistingFileIsAskedAndCancelWritesNothing) {
  zapis(cesta("Prehled 2.fr3"), sablona("Stary"));
  TFRMSestavaUNI okno(nullptr, stav());
  // Cancelling the name box must end the action with nothing asked and nothing written.
  odpovidac.odmitni();
  tlacitko(okno, "Tl_Nova")->click();

  // "Prehled 2.0" maps to "Prehled 2.fr3" because the text after the last dot is dropped, so it
  // hits the existing file and the replace question appears.
  zadejNazev("Prehled 2.0");
  odpovidac.stiskni(QMessageBox::No);
  tlacitko(okno, "Tl_Nova")->click();
  EXPECT_EQ(odpovidac.posledni().text,
            u8("Soubor „Prehled 2.fr3“ již existuje. Chcete jej nahradit novou sestavou?"));
  EXPECT_EQ(polozky(okno), QStringList({"Stary"}));

  zadejNazev("Prehled 2.0");
  // Yes replaces the old file: the list then shows the new name in place of the old one, and it is
  // chosen.
  odpovidac.stiskni(QMessageBox::Yes);
  tlacitko(okno, "Tl_Nova")->click();
  EXPECT_EQ(polozky(okno), QStringList({"Prehled 2.0"}));
  EXPECT_EQ(popisek(okno, "La_Nazev"), "Prehled 2.0");
}

TEST_F(SeSpravcem, ATemplateInAReadOnlyFolderSaysWhyAndStaysListed) {
  zapis(cesta("A.fr3"), sablona("A"));
  TFRMSestavaUNI okno(nullptr, stav());
  // The owner keeps read and execute, so the folder can be listed but no file in it can be removed
  // or created.
  ASSERT_TRUE(QFile::setPermissions(cesta(), QFile::ReadOwner | QFile::ExeOwner));
  {
    // Running as root would delete the file regardless of the folder's mode; lowering the
    // capabilities for this block lets the read-only folder take effect, and they come back before
    // the assertions.
    BezObchazeniPrav bezPrav;
    odpovidac.stiskni(QMessageBox::Yes).stiskni(QMessageBox::Ok);
    tlacitko(okno, "Tl_Odstranit")->click();
  }
  EXPECT_EQ(odpovidac.posledni().titulek, u8("Odstranění sestavy"));
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Warning);
  EXPECT_TRUE(odpovidac.posledni().text.startsWith(
      u8("Sestavu \"A\" se nepodařilo odstranit: složka sestav je jen pro čtení")))
      << odpovidac.posledni().text.toStdString();
  EXPECT_TRUE(QFileInfo::exists(cesta("A.fr3")));
  EXPECT_EQ(polozky(okno), QStringList({"A"}));

  // A file gone behind the window's back is said, and nothing is asked.
  QFile::setPermissions(cesta(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile::remove(cesta("A.fr3"));
  // Only Ok is queued: the file is already gone, so the test expects the error at once and no
  // Yes/No question.
  odpovidac.stiskni(QMessageBox::Ok);
  tlacitko(okno, "Tl_Odstranit")->click();
  EXPECT_EQ(odpovidac.posledni().text, u8("Soubor předlohy \"") + cesta("A.fr3") +
                                           u8("\" nebyl nalezen, příkaz nelze provést."));
  EXPECT_EQ(odpovidac.posledni().titulek, TitulekModulu());
}

// A new template that cannot be written says why, with the file's name; nothing is left.
TEST_F(SeSpravcem, ANewTemplateInAReadOnlyFolderSaysWhy) {
  zapis(cesta("A.fr3"), sablona("A"));
  TFRMSestavaUNI okno(nullptr, stav());
  ASSERT_TRUE(QFile::setPermissions(cesta(), QFile::ReadOwner | QFile::ExeOwner));
  {
    BezObchazeniPrav bezPrav;
    // The name answer and the Ok answer are queued inside the capability block so that the whole
    // creation runs without the root bypass.
    zadejNazev("Nova");
    odpovidac.stiskni(QMessageBox::Ok);
    tlacitko(okno, "Tl_Nova")->click();
  }
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Critical);
  EXPECT_EQ(odpovidac.posledni().text, u8("Sestavu nelze založit. Soubor „") + cesta("Nova.fr3") +
                                           u8("“ nelze uložit: Chybí oprávnění."));
  QFile::setPermissions(cesta(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(souboryVe(cesta()), QStringList({"A.fr3"}));
  EXPECT_EQ(polozky(okno), QStringList({"A"}));
}

TEST_F(SeSpravcem, ClosingAfterAnActionAndThePdfExportOfTheWindow) {
  zapis(cesta("A.fr3"), sablona("A"));
  StavModulu zavrit = stav(u8("NazevSubjektu|Čáp"));
  // ZavritPoAkci makes the window close after a preview or export, as the two blocks below expect.
  zavrit.ZavritPoAkci = true;
  {
    TFRMSestavaUNI okno(nullptr, zavrit);
    okno.show();
    odpovidac.prijmi();
    // Enter in the list starts the preview; the answerer accepts it and the window must close with
    // Accepted.
    QTest::keyClick(seznam(okno), Qt::Key_Return);  // Enter in the list is the preview
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(okno.result(), QDialog::Accepted);
  }
  {
    TFRMSestavaUNI okno(nullptr, zavrit);
    okno.show();
    // The save answer must be queued before the click; the exported PDF must contain the request's
    // value in place of [NazevSubjektu].
    ulozJako("UlozitPDF", "A.pdf", vystup.filePath("a.pdf"));
    tlacitko(okno, "Tl_ExportPDF")->click();
    EXPECT_FALSE(okno.isVisible());
    EXPECT_TRUE(pdfText(vystup.filePath("a.pdf")).contains(u8("Obsah Čáp")));
  }
  // Staying open: the list and the buttons are off during the export and back after it,
  // also after a fault (a template asking for a value nobody sent).
  TFRMSestavaUNI okno(nullptr, stav("NazevSubjektu|X"));
  okno.show();
  // While the save dialog is open the list and the buttons must be off; the answer checks this
  // from inside the dialog and then cancels the export.
  odpovidac.potom([&](QDialog& d) {
    EXPECT_EQ(d.objectName(), "UlozitPDF");
    EXPECT_FALSE(seznam(okno)->isEnabled());
    EXPECT_FALSE(tlacitko(okno, "Tl_Nova")->isEnabled());
    return int(QDialog::Rejected);
  });
  tlacitko(okno, "Tl_ExportPDF")->click();
  // Without a request the template's [NazevSubjektu] has no value, which makes the export fail
  // with a message naming that variable.
  TFRMSestavaUNI bezHodnot(nullptr, stav());
  bezHodnot.show();
  odpovidac.stiskni(QMessageBox::Ok);
  tlacitko(bezHodnot, "Tl_ExportPDF")->click();
  EXPECT_TRUE(odpovidac.posledni().text.contains("NazevSubjektu"));
  // After a cancelled export and after a failed one, both windows must stay open with the list and
  // every action enabled again.
  for (QDialog* d : {static_cast<QDialog*>(&okno), static_cast<QDialog*>(&bezHodnot)}) {
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(seznam(*d)->isEnabled());
    for (const char* t :
         {"Tl_Nova", "Tl_Odstranit", "Tl_Nahled", "Tl_ExportPDF", "Tl_Tisk", "Tl_Editace"})
      EXPECT_TRUE(tlacitko(*d, t)->isEnabled()) << t;
  }
}

TEST_F(SeSpravcem, MailWithoutAMailProgramSaysSoAndWhereThePdfIs) {
  zapis(cesta("A.fr3"), sablona("A"));
  TFRMSestavaUNI okno(nullptr, stav("NazevSubjektu|X"));
  QTemporaryDir prazdna, posta;
  // A script that only exits with status 3 stands for an installed command that finds no mail
  // program.
  zapis(posta.filePath("xdg-email"), "#!/bin/sh\nexit 3\n");
  QFile::setPermissions(posta.filePath("xdg-email"), QFile::ReadOwner | QFile::ExeOwner);
  const QByteArray cesty = qgetenv("PATH");
  // The first case has a PATH with an empty folder, so no xdg-email is found at all; the second
  // finds the failing script; each expects its own message.
  const struct {
    QString path;
    const char* zprava;
  } pripady[] = {{prazdna.path(), "chybí příkaz xdg-email (balíček xdg-utils)"},
                 {posta.path(), "v systému není nastaven žádný poštovní program"}};
  for (const auto& p : pripady) {
    qputenv("PATH", QFile::encodeName(p.path));
    odpovidac.potom([](QDialog& d) {
      auto* posli = d.findChild<QPushButton*>("Tl_EMail");
      EXPECT_NE(posli, nullptr) << "not the preview";
      if (posli) posli->click();
      return int(QDialog::Accepted);
    });
    odpovidac.stiskni(QMessageBox::Ok);
    tlacitko(okno, "Tl_Nahled")->click();
    qputenv("PATH", cesty);
    const QString text = odpovidac.posledni().text;
    EXPECT_TRUE(text.contains(u8(p.zprava))) << text.toStdString();
    // The message quotes the PDF's path between „ and “; starting one character after the opening
    // mark and taking up to the closing mark extracts the path alone.
    const qsizetype z = text.indexOf(u8("„")) + 1;
    const QString pdf = text.mid(z, text.indexOf(u8("“"), z) - z);
    EXPECT_TRUE(pdf.endsWith("/A.pdf") && QFileInfo::exists(pdf)) << pdf.toStdString();
    // The generated PDF's folder is removed in each round so that nothing is left behind.
    QDir(QFileInfo(pdf).path()).removeRecursively();
  }
}

TEST_F(SeSpravcem, TheModuleEntryAndTheMainProgramsMenuRunTheManager) {
  zapis(cesta("A.fr3"), sablona("A"));
  // The answer checks the manager window the module entry opens and expects editing off there,
  // then closes it.
  odpovidac.potom([](QDialog& d) {
    EXPECT_EQ(d.objectName(), "FRMSestavaUNI");
    EXPECT_EQ(polozky(d), QStringList({"A"}));
    EXPECT_FALSE(d.findChild<QPushButton*>("Tl_Nova")->isEnabled());
    EXPECT_FALSE(d.findChild<QPushButton*>("Tl_Editace")->isEnabled());
    return int(QDialog::Rejected);
  });
  SestavaUNI(nullptr, reinterpret_cast<const char16_t*>(slozka.utf16()), u"NazevSubjektu|X", 0, 1,
             nullptr);
  // After the entry returns, the module's shared state must ask to close after each action and
  // hold no report file.
  EXPECT_EQ(stavModulu().ZavritPoAkci, true);
  EXPECT_EQ(stavModulu().SouborSestavy, "");

  // The program's own "Ses" is shared with other tests running beside: only the window and its
  // editing rights are checked there.
  ProgramVeSlozce p;
  p.spust();
  // Four invoices of three years; the ids follow the insertion order, so 20170003 gets Id 2 and
  // 20170002 gets Id 3.
  p.sql(
      "INSERT INTO Faktura (Cislo, Nazev1, FormaUhrady, Mena, Castka) VALUES "
      "('20160007', 'Starší', 'H', 'CZK', 1), ('20170003', 'Nejnovější', 'H', 'CZK', 2), "
      "('20170002', 'Mezitím', 'H', 'CZK', 3), ('20180001', 'Příští rok', 'H', 'CZK', 4)");
  p.odpovidac.potom([](QDialog& d) {
    EXPECT_EQ(d.objectName(), "FRMSestavaUNI");
    EXPECT_TRUE(d.findChild<QPushButton*>("Tl_Nova")->isEnabled());
    EXPECT_TRUE(d.findChild<QPushButton*>("Tl_Nova")->isVisibleTo(&d));
    // Every bundled template gets what its print command passes, from the year's newest
    // invoice, so no template meets an unknown name.
    const QString pozadavek = stavModulu().PromenneSestavy;
    for (const char* soubor :
         {"Faktura0.fr3", "Faktura1.fr3", "Faktura2.fr3", "Faktura3.fr3", "DodaciList.fr3",
          "CenovaNabidka.fr3", "PrijmovyDoklad.fr3", "Upominka.fr3", "OpravnyDoklad.fr3"}) {
      // Each bundled file must get a request different from the common one that an unknown file
      // gets.
      const QString vlastni = PozadavekSablony(pozadavek, soubor);
      EXPECT_NE(vlastni, PozadavekSablony(pozadavek, "Neznama.fr3")) << soubor;
      EXPECT_TRUE(vlastni.contains("20170002")) << soubor;  // the newest by creation, Id 3
    }
    // The invoice template's request must pass the numbering label as well.
    EXPECT_TRUE(PozadavekSablony(pozadavek, "Faktura1.fr3").contains("OznaceniCisla|"));
    return int(QDialog::Rejected);
  });
  p.okno->Akce_SpravceSestav->trigger();

  // With no invoice at all the templates still get every value, under a title that says the
  // document is only a sample.
  p.sql("DELETE FROM Faktura");
  p.odpovidac.potom([](QDialog&) {
    const QString pozadavek = stavModulu().PromenneSestavy;
    for (const char* soubor : {"Faktura0.fr3", "DodaciList.fr3", "PrijmovyDoklad.fr3"}) {
      const QString vlastni = PozadavekSablony(pozadavek, soubor);
      // The receipt template is let off the numbering check, as only the invoice-like templates
      // expect OznaceniCisla.
      EXPECT_TRUE(vlastni.contains("OznaceniCisla|") || QString(soubor) == "PrijmovyDoklad.fr3")
          << soubor;
      EXPECT_TRUE(vlastni.contains(u8("SestavaNadpis|UKÁZKA bez faktury – "))) << soubor;
    }
    return int(QDialog::Rejected);
  });
  p.okno->Akce_SpravceSestav->trigger();
}

// The captions in whatever font the system gives: each shows its whole text, and the values
// start after the widest of them.
TEST_F(SeSpravcem, TheCaptionsAreNotClipped) {
  zapis(cesta("A.fr3"), sablona(u8("Přehled s dlouhým názvem"), u8("Jiří Šťastný")));
  TFRMSestavaUNI okno(nullptr, stav());
  const std::pair<const char*, const char*> dvojice[] = {{"Popiska_Nazev", "La_Nazev"},
                                                         {"Popiska_Autor", "La_Autor"},
                                                         {"La_Popiska_Soubor", "La_Soubor"}};
  for (const auto& [popiska, hodnota] : dvojice) {
    const QLabel* p = okno.findChild<QLabel*>(popiska);
    const QLabel* h = okno.findChild<QLabel*>(hodnota);
    // Each caption must be at least as wide and tall as its text needs in the current font, end
    // before its value starts, and the value must end inside the window.
    EXPECT_GE(p->width(), p->sizeHint().width()) << popiska;
    EXPECT_GE(p->height(), p->sizeHint().height()) << popiska;
    EXPECT_LT(p->geometry().right(), h->x()) << popiska;
    EXPECT_LE(h->geometry().right(), okno.width()) << hodnota;
  }
}

// What the main program hands the manager: for each bundled template the request its print
// command builds, from the documents' own functions, over an invoice of the year.
QString PozadavkySpravce(const TNastaveni& n, db::Pripojeni& pripojeni, int idFaktury) {
  // The common request comes first, and each bundled template's own request is appended to it
  // under that template's file name.
  QString pozadavek = PozadavekSestavy(n, {}, u8("Správce sestav"), u8("Správce sestav"), -1);
  for (const SablonaSPozadavkem& s : PozadavkyDodanychSablon(n, pripojeni, idFaktury))
    PridejPozadavekSablony(pozadavek, s.soubor, s.pozadavek);
  return pozadavek;
}

QStringList dodaneSablony() {
  // Sorted by name ignoring case, the same order the list uses; used both to copy the files and to
  // name the parameterised cases.
  return QDir(QString(TARVION_ZDROJE) + "/resources/Ses")
      .entryList({"*.fr3"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// A VAT payer with one unpaid invoice of 2017, two items.
TNastaveni firmaSFakturou(DocasnaDatabaze& db) {
  // The invoice's amount 1452 equals the sum of its two items, 1210 plus 242, so totals computed
  // from the items and from the invoice agree.
  TNastaveni n;
  n.NazevSubjektu = u8("Pekárna U Čápa");
  n.IC = "25596641";
  n.Platce = true;
  n.AktualniRok = 2017;
  n.CisloUctu = "19-2000145399";
  n.SmerovyKod = "0800";
  // The tests pass invoice id 1, which this row gets as the first row of the fresh database.
  db.pripojeni.proved(
      "INSERT INTO Faktura (Cislo, Nazev1, Mesto, FormaUhrady, Mena, DatumVystaveni, "
      "DatumSplatnosti, Castka, VariabilniSymbol) VALUES ('20170001', 'Žluťoučký kůň s.r.o.', "
      "'Brno', 'H', 'CZK', '2017-03-15', '2017-03-29', 1452, '20170001')");
  db.pripojeni.proved(
      "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, MerJednotka, PocetMJ, CenaMJ, "
      "CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText) VALUES (1, 'Chléb', 'ks', 10, 100, "
      "1000, 21, 210, 1210, 0), (1, 'Rohlíky', 'ks', 100, 2, 200, 21, 42, 242, 0)");
  return n;
}

class DodanaSablona : public SeSpravcem, public ::testing::WithParamInterface<QString> {};

// Every bundled template opens as its own file from the list and previews, exports and prints
// with the values its print command gives; no value is missing ("Neznámý název" would show as
// a message the script does not expect).
TEST_P(DodanaSablona, PreviewsExportsAndPrintsFromTheManager) {
  // Every bundled template is copied so the chosen one sits among its siblings, as in the
  // program's folder.
  for (const QString& s : dodaneSablony())
    QFile::copy(QString(TARVION_ZDROJE) + "/resources/Ses/" + s, cesta(s));
  const TNastaveni n = firmaSFakturou(db);
  TFRMSestavaUNI okno(nullptr, stav(PozadavkySpravce(n, db.pripojeni, 1)));
  okno.show();
  int i = 0;
  while (size_t(i) < okno.Sestavy.size() && okno.Sestavy[size_t(i)].Soubor != GetParam()) ++i;
  ASSERT_LT(size_t(i), okno.Sestavy.size());
  vyber(okno, i);
  EXPECT_EQ(popisek(okno, "La_Soubor"), GetParam());
  report::Sestava vlastni;
  vlastni.nactiSoubor(cesta(GetParam()));
  EXPECT_EQ(popisek(okno, "La_Nazev"), vlastni.nazev());
  EXPECT_EQ(okno.MetadataPdf.titulek, vlastni.nazev());

  odpovidac.potom([](QDialog& d) {
    EXPECT_EQ(d.objectName(), "Nahled");
    EXPECT_TRUE(d.findChild<QLabel*>("La_Strana")->text().startsWith("Strana 1 z "));
    return int(QDialog::Accepted);
  });
  tlacitko(okno, "Tl_Nahled")->click();

  const QString pdf = vystup.filePath("s.pdf");
  // The proposed export name is the file name without .fr3, taken from the window's ZakladniJmeno.
  ulozJako("UlozitPDF", QFileInfo(GetParam()).completeBaseName() + ".pdf", pdf);
  tlacitko(okno, "Tl_ExportPDF")->click();
  const QString text = pdfText(pdf);
  // Every bundled template must show the invoice's number; a missing value would stop the export
  // with a message the answerer does not expect.
  EXPECT_TRUE(text.contains("20170001")) << text.toStdString();
  if (GetParam() == "Prehled01.fr3") {
    EXPECT_TRUE(text.contains(u8("Přehled faktur 2017"))) << text.toStdString();
  }

  const QString tisk = vystup.filePath("tisk.pdf");
  // The print dialog is answered by sending the printer's output to a PDF file, so printing can be
  // checked without a printer; the document name must be the template's name.
  odpovidac.potom([&](QDialog& d) {
    auto* volba = qobject_cast<QPrintDialog*>(&d);
    EXPECT_NE(volba, nullptr);
    if (!volba) return int(QDialog::Rejected);
    EXPECT_EQ(volba->printer()->docName(), okno.MetadataPdf.titulek);
    volba->printer()->setOutputFormat(QPrinter::PdfFormat);
    volba->printer()->setOutputFileName(tisk);
    return int(QDialog::Accepted);
  });
  tlacitko(okno, "Tl_Tisk")->click();
  EXPECT_TRUE(pdfText(tisk).contains("20170001"));
}

INSTANTIATE_TEST_SUITE_P(SeSpravcem, DodanaSablona, ::testing::ValuesIn(dodaneSablony()),
                         [](const auto& info) {
                           // Each case is named after its template file without the extension.
                           return QFileInfo(info.param).completeBaseName().toStdString();
                         });

// The bundled overview as a table: an invoice not paid at all leaves "Uhrazeno" empty and its
// amount stays under "Zbývá".
TEST_F(SeSpravcem, TheOverviewsColumnsStayInPlaceInTheTable) {
  QFile::copy(QString(TARVION_ZDROJE) + "/resources/Ses/Prehled01.fr3", cesta("Prehled01.fr3"));
  const TNastaveni n = firmaSFakturou(db);
  TFRMSestavaUNI okno(nullptr, stav(PozadavkySpravce(n, db.pripojeni, 1)));
  // The table is built straight from the prepared document, with no window action involved.
  const std::vector<QStringList> tabulka = TabulkaTextu(okno.sestava().priprav());
  const auto hlavicka = std::find_if(tabulka.begin(), tabulka.end(),
                                     [](const QStringList& r) { return r.contains("Uhrazeno"); });
  const auto faktura = std::find_if(tabulka.begin(), tabulka.end(),
                                    [](const QStringList& r) { return r.value(0) == "20170001"; });
  ASSERT_NE(hlavicka, tabulka.end());
  ASSERT_NE(faktura, tabulka.end());
  // The invoice row must have as many cells as the header, so that each amount sits under its own
  // column.
  EXPECT_EQ(faktura->size(), hlavicka->size()) << faktura->join(";").toStdString();
  EXPECT_EQ(faktura->value(int(hlavicka->indexOf("Uhrazeno"))), "");
  // Non-breaking spaces are turned into plain spaces before comparing, so either thousands
  // separator in "1 452,00" matches.
  EXPECT_EQ(faktura->value(int(hlavicka->indexOf(u8("Zbývá")))).replace(QChar(0xA0), u' '),
            "1 452,00");
}

// A template file of gigabytes is listed by its name without reading it whole.
TEST_F(SeSpravcem, AHugeTemplateFileIsListedByItsHead) {
  zapis(cesta("A.fr3"), sablona("A"));
  {
    QFile f(cesta("Velka.fr3"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sablona(u8("Obří")));
    // 3 × 1024³ is 3,221,225,472 bytes, more than an int holds, hence the qint64; resize only
    // extends the file with a hole after the written head.
    ASSERT_TRUE(f.resize(qint64(3) * 1024 * 1024 * 1024));  // sparse: no room taken on disk
  }
  TFRMSestavaUNI okno(nullptr, stav());
  // Both names come from the files' heads, so listing must not read the gigabytes.
  EXPECT_EQ(polozky(okno), QStringList({"A", u8("Obří")}));
  // Choosing it says that it is too big to be a template.
  odpovidac.stiskni(QMessageBox::Ok);
  // Only choosing the file tries to load it, and the message must say it is not a report template.
  vyber(okno, 1);
  EXPECT_TRUE(odpovidac.posledni().text.contains(u8("není šablona sestavy")))
      << odpovidac.posledni().text.toStdString();
}

// A request with requests of particular templates: each template gets its own, any other the
// common one; the report window takes its file's too.
TEST(SpravceSestav, ATemplateGetsItsOwnRequestOrTheCommonOne) {
  // The common request starts the string; the per-template requests are appended after it.
  QString pozadavek = "SestavaNadpis|Spravce";
  PridejPozadavekSablony(pozadavek, "Faktura0.fr3", "SestavaNadpis|FAKTURA|OznaceniCisla|C");
  PridejPozadavekSablony(pozadavek, "Prehled01.fr3", u8("SestavaNadpis|Přehled faktur"));
  const std::pair<const char*, const char*> pripady[] = {
      {"Faktura0.fr3", "SestavaNadpis|FAKTURA|OznaceniCisla|C"},
      {"faktura0.FR3", "SestavaNadpis|FAKTURA|OznaceniCisla|C"},
      {"Prehled01.fr3", "SestavaNadpis|Přehled faktur"},
      {"Faktura1.fr3", "SestavaNadpis|Spravce"},
      {"Faktura0", "SestavaNadpis|Spravce"},
  };
  for (const auto& [soubor, ocekavany] : pripady)
    EXPECT_EQ(PozadavekSablony(pozadavek, soubor), u8(ocekavany)) << soubor;
  // A request with no per-template parts is returned unchanged for any file.
  EXPECT_EQ(PozadavekSablony("A|1", "X.fr3"), "A|1");
  report::Sestava sestava;
  sestava.nactiText(sablona("A"));
  // Setting the variables from the combined string must take only the common part, giving the
  // single SestavaNadpis.
  NastavPromenne(sestava, pozadavek);
  EXPECT_EQ(sestava.jmenaPromennych(), QStringList({"SestavaNadpis"}));
}

// The pure rules under the window.
TEST(SpravceSestav, FileNamesOfTypedReportNames) {
  const struct {
    const char* nazev;
    const char* upraveny;  // UpravNazevSouboru
    const char* soubor;    // the file a new template gets
  } pripady[] = {
      {"Prehled 2.0", "Prehled 2.0", "Prehled 2.fr3"},
      {"Faktura", "Faktura", "Faktura.fr3"},
      {"A:B test", "A_B test", "A_B test.fr3"},
      {"*:;<=>?[]|„\"x", "____________x", "____________x.fr3"},
      {"Tom & \"Jerry\" <1>", "Tom & _Jerry_ _1_", "Tom & _Jerry_ _1_.fr3"},
      {"v1.2.3", "v1.2.3", "v1.2.fr3"},
      {"Účet.", "Účet.", "Účet.fr3"},
  };
  for (const auto& p : pripady) {
    EXPECT_EQ(UpravNazevSouboru(u8(p.nazev)), u8(p.upraveny)) << p.nazev;
    const NazevSouboruSestavy s = SouborNoveSestavy(u8(p.nazev));
    EXPECT_EQ(s.soubor, u8(p.soubor)) << p.nazev;
    // An empty duvod means the name is accepted.
    EXPECT_EQ(s.duvod, "") << p.nazev;
  }
  // A backslash is kept while a slash becomes an underscore.
  EXPECT_EQ(UpravNazevSouboru("a\\b/c"), "a\\b_c") << "the backslash is no separator here";
}

TEST(SpravceSestav, DatumCasSestavyCountsDaysAndTheDaysPart) {
  const struct {
    QDateTime okamzik;
    const char* text;
  } pripady[] = {
      {QDateTime(QDate(1900, 1, 2), QTime(6, 0)), "3,2500"},
      {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "0,0000"},
      {QDateTime(QDate(2017, 3, 15), QTime(10, 30)), "42809,4375"},
      {QDateTime(QDate(2017, 3, 15), QTime(0, 0, 4)), "42809,0000"},  // 0.46 ten-thousandths
      {QDateTime(QDate(2017, 3, 15), QTime(0, 0, 5)), "42809,0001"},  // 0.58
      {QDateTime(QDate(2017, 3, 15), QTime(23, 59, 59)), "42810,0000"},
      {QDateTime(QDate(2017, 3, 15), QTime(12, 0, 0, 999)), "42809,5000"},  // whole seconds
  };
  // Each case compares the full text, so the comma decimal separator and all four decimals are
  // part of the rule.
  for (const auto& p : pripady)
    EXPECT_EQ(DatumCasSestavy(p.okamzik), p.text) << p.okamzik.toString().toStdString();
}

TEST(SpravceSestav, TheSkeletonIsElevenLinesOfEscapedUtf8ThatReadsBack) {
  const QString nazev = u8("Tom & \"Jerry\" <1> – Čáp\tx");
  const QByteArray kostra = KostraSestavy("/opt/tarvion/", u8("Jiří <admin>"), "42809,4375", nazev);
  // Eleven lines ending in CR LF split on LF give twelve pieces, the last one empty.
  const QList<QByteArray> radky = kostra.split('\n');
  ASSERT_EQ(radky.size(), 12);
  EXPECT_EQ(radky.last(), "");
  for (qsizetype i = 0; i < 11; ++i) EXPECT_TRUE(radky[i].endsWith('\r')) << i;
  EXPECT_EQ(radky[0], "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r");
  // The IniFile attribute is the given folder plus a fixed file name; the tab in the name is
  // written as &#9;, and the name is used for both Name and Description.
  EXPECT_EQ(QString::fromUtf8(radky[1]),
            u8("<TfrxReport Version=\"5.6\" DotMatrixReport=\"False\" "
               "IniFile=\"/opt/tarvion/FastReport.ini\" PreviewOptions.Buttons=\"3583\" "
               "PreviewOptions.Zoom=\"1\" PrintOptions.Printer=\"Předvolená\" "
               "PrintOptions.PrintOnSheet=\"0\" ReportOptions.Author=\"Jiří &lt;admin&gt;\" "
               "ReportOptions.CreateDate=\"42809,4375\" "
               "ReportOptions.Name=\"Tom &amp; &quot;Jerry&quot; &lt;1&gt; – Čáp&#9;x\" "
               "ReportOptions.Description.Text=\"Tom &amp; &quot;Jerry&quot; &lt;1&gt; – "
               "Čáp&#9;x\" ReportOptions.LastChange=\"42809,4375\" ScriptLanguage=\"PascalScript\" "
               "ScriptText.Text=\"&#13;&#10;begin&#13;&#10;&#13;&#10;end.\">\r"));
  // The footer memo shows the page number, which is why the table of an unedited template is a
  // single "1".
  EXPECT_EQ(radky[7],
            "<TfrxMemoView Name=\"Memo1\" Left=\"642,5201\" Top=\"0\" Width=\"75,5906\" "
            "Height=\"18,89765\" HAlign=\"haRight\" Text=\"[Page#]\"/>\r");
  EXPECT_EQ(radky[10], "</TfrxReport>\r");

  // The engine and the list's quick search both read the name back as it was typed.
  report::Sestava sestava;
  sestava.nactiText(kostra);
  EXPECT_EQ(sestava.nazev(), nazev);
  EXPECT_EQ(sestava.popis(), nazev);
  EXPECT_EQ(sestava.autor(), u8("Jiří <admin>"));
  const report::Dokument dokument = sestava.priprav();
  EXPECT_EQ(dokument.pocetStran(), 1);
  EXPECT_EQ(TabulkaTextu(dokument), std::vector<QStringList>({{"1"}}));
  QTemporaryDir slozka;
  // The quick search must read the same three values back from the same skeleton as the full
  // engine.
  TInfoFR info{slozka.filePath("k.fr3"), {}, {}, {}};
  zapis(info.Soubor, kostra);
  NactiInfoFR(info);
  EXPECT_EQ(info.Nazev, nazev);
  EXPECT_EQ(info.Popis, nazev);
  EXPECT_EQ(info.Autor, u8("Jiří <admin>"));
}

TEST(SpravceSestav, TheQuickSearchTakesTheFirstMarkerAndCodePage1250) {
  QTemporaryDir slozka;
  const struct {
    QByteArray text;
    const char* nazev;
    const char* autor;
  } pripady[] = {
      // Older tools: 1250 bytes under a UTF-8 declaration, or a 1250 declaration.
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport ReportOptions.Name=\"\xC8\xE1p\" "
       "ReportOptions.Author=\"\x8Akoda\">",
       "Čáp", "Škoda"},
      {"<?xml version=\"1.0\" encoding=\"windows-1250\"?><TfrxReport "
       "ReportOptions.Name=\"\xC8\xE1p\">",
       "Čáp", ""},
      // Exact letter case, the first occurrence, up to the next double quote.
      {"<TfrxReport reportoptions.name=\"x\" ReportOptions.Name=\"Prvn\xC3\xAD\" "
       "ReportOptions.Name=\"Druh\xC3\xBD\"/>",
       "První", ""},
      {"<TfrxReport ReportOptions.Name=\"bez konce", "bez konce", ""},
      {"", "", ""},
  };
  for (const auto& p : pripady) {
    // The same file is overwritten in each round; the last case writes an empty file.
    TInfoFR info{slozka.filePath("s.fr3"), {}, {}, {}};
    zapis(info.Soubor, p.text);
    NactiInfoFR(info);
    EXPECT_EQ(info.Nazev, u8(p.nazev)) << p.text.toStdString();
    EXPECT_EQ(info.Autor, u8(p.autor)) << p.text.toStdString();
  }
  // A file that does not exist leaves the name empty and does not throw.
  TInfoFR chybi{slozka.filePath("neni.fr3"), {}, {}, {}};
  NactiInfoFR(chybi);
  EXPECT_EQ(chybi.Nazev, "");
}

TEST(SpravceSestav, TextsAreTakenInRowsByTopThenLeft) {
  // 7 px is 1.85 mm below the row's first text: the same row; 8 px (2.12 mm): the next one,
  // which takes D, 7 px below E, and orders it by its left edge.
  report::Sestava sestava;
  sestava.nactiText(R"(<TfrxReport><TfrxReportPage Name="P" PaperWidth="210" PaperHeight="297">
<TfrxReportTitle Name="T" Height="200" Top="0" Width="718">
<TfrxMemoView Name="c" Left="300" Top="7" Width="90" Height="18" Text="C"/>
<TfrxMemoView Name="a" Left="0" Top="0" Width="90" Height="18" Text="A"/>
<TfrxMemoView Name="b" Left="150" Top="3" Width="90" Height="18" Text="B&#13;&#10;druhý řádek"/>
<TfrxMemoView Name="d" Left="0" Top="15" Width="90" Height="18" Text="D"/>
<TfrxMemoView Name="prazdny" Left="100" Top="15" Width="90" Height="18" Text="  "/>
<TfrxMemoView Name="e" Left="500" Top="8" Width="90" Height="18" Text="E"/>
<TfrxMemoView Name="f" Left="0" Top="100" Width="90" Height="18" Text="[Stranka]"/>
</TfrxReportTitle></TfrxReportPage></TfrxReport>)");
  // The variable fills [Stranka], so the last row holds its value, not the bracketed name.
  sestava.pridejPromennou("Stranka", "konec");
  EXPECT_EQ(TabulkaTextu(sestava.priprav()),
            std::vector<QStringList>({{"A", u8("B druhý řádek"), "C"}, {"D", "E"}, {"konec"}}));
}

TEST(SpravceSestav, CzechNumbersBecomeSpreadsheetNumbers) {
  const struct {
    const char* text;
    bool cislo;
    double hodnota;
    int desetinnych;
  } pripady[] = {
      {"1 452,50", true, 1452.5, 2},
      {"1\u00A0452,00", true, 1452, 2},
      {"-3", true, -3, 0},
      {"0,5", true, 0.5, 1},
      {"1 234 567", true, 1234567, 0},
      {"20170001", true, 20170001, 0},
      {"0", true, 0, 0},
      {"0012", false, 0, 0},
      {"12 34", false, 0, 0},
      {"1234 567", false, 0, 0},
      {"1,", false, 0, 0},
      {",5", false, 0, 0},
      {"1 452,50 Kč", false, 0, 0},
      {"1.5", false, 0, 0},
      {"-", false, 0, 0},
      {"", false, 0, 0},
      {"1234567890123456", false, 0, 0},
  };
  for (const auto& p : pripady) {
    // Values no case expects make sure a true result sets both outputs.
    double hodnota = -99;
    int desetinnych = -1;
    EXPECT_EQ(CeskeCislo(u8(p.text), hodnota, desetinnych), p.cislo) << p.text;
    if (!p.cislo) continue;
    EXPECT_DOUBLE_EQ(hodnota, p.hodnota) << p.text;
    EXPECT_EQ(desetinnych, p.desetinnych) << p.text;
  }
}

TEST(SpravceSestav, ExportsThatCannotBeWrittenSayWhyAndLeaveNoFile) {
  const std::vector<QStringList> tabulka{{"a", "b"}};
  for (const char* soubor :
       {"/neni/takova/slozka/x.csv", "/neni/takova/slozka/x.txt", "/neni/takova/slozka/x.xlsx"}) {
    // Each write to a folder that does not exist must throw Chyba naming the file; reaching
    // ADD_FAILURE means no exception was thrown.
    try {
      const QString s(soubor);
      if (s.endsWith("csv")) UlozCsv(tabulka, s);
      if (s.endsWith("txt")) UlozText(tabulka, s);
      if (s.endsWith("xlsx")) UlozXlsx(tabulka, s, {});
      ADD_FAILURE() << soubor;
    } catch (const Chyba& chyba) {
      EXPECT_EQ(chyba.text(), u8("Soubor „") + soubor + u8("“ nelze uložit: Složka neexistuje."));
    }
  }
  QTemporaryDir slozka;
  // A successful export must leave only the target file in the folder, no temporary beside it.
  UlozXlsx(tabulka, slozka.filePath("x.xlsx"), {"T", "A"});
  EXPECT_EQ(QDir(slozka.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"x.xlsx"}));
}

// Takes the permission bits including the set-id and sticky bits; if stat fails, the zero-filled
// struct gives 0.
mode_t pravaSouboru(const QString& cesta) {
  struct stat s {};
  ::stat(QFile::encodeName(cesta).constData(), &s);
  return s.st_mode & 07777;
}

// Every export of a report, as the preview and the report window run them.
struct ExportSestavy {
  const char* pripona;
  // Each export takes both the table and the document; the text exports use only the table, the
  // PDF only the document.
  void (*uloz)(const std::vector<QStringList>&, const report::Dokument&, const QString&);
};
void PrintTo(const ExportSestavy& e, std::ostream* os) { *os << e.pripona; }
class CelyNeboZadny : public ::testing::TestWithParam<ExportSestavy> {};

// A full disk keeps the user's old file whole, says why with the file's name, and leaves no
// temporary; a file that is written gets the permissions every new file gets.
TEST_P(CelyNeboZadny, AFullDiskKeepsTheOldFile) {
  std::vector<QStringList> tabulka;
  // 300 rows make every export far larger than the 1000-byte limit used below.
  for (int i = 0; i < 300; ++i) tabulka.push_back({u8("Položka %1").arg(i), "1 452,50"});
  report::Sestava sestava;
  sestava.nactiText(sablona("Export"));
  sestava.pridejPromennou("NazevSubjektu", "Firma");
  const report::Dokument dokument = sestava.priprav();
  QTemporaryDir slozka;
  const QString cil = slozka.filePath(u8("Přehled.") + GetParam().pripona);
  // The old content must survive the failed write untouched.
  zapis(cil, "stary obsah");
  try {
    // The limit lives only inside the try block, so the second export below runs without it.
    OmezenaVelikostSouboru limit(1000);
    GetParam().uloz(tabulka, dokument, cil);
    ADD_FAILURE() << "written beyond the limit";
  } catch (const Chyba& chyba) {
    EXPECT_EQ(chyba.text(), u8("Soubor „") + cil + u8("“ nelze uložit: Soubor je příliš velký."));
  }
  EXPECT_EQ(obsah(cil), "stary obsah");
  // Only the old target may remain: no temporary from the failed write.
  EXPECT_EQ(QDir(slozka.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({cil.mid(cil.lastIndexOf('/') + 1)}));

  const QString novy = slozka.filePath(QString("novy.") + GetParam().pripona);
  GetParam().uloz(tabulka, dokument, novy);
  // umask can only be read by setting it, so it is set to 022 and the old value restored at once;
  // with a mask of 022 the new file must have 0644.
  const mode_t maska = ::umask(022);
  ::umask(maska);
  EXPECT_EQ(pravaSouboru(novy), 0666 & ~maska);
  // The second export must run to its end, well past the 1000 bytes the limit stopped.
  EXPECT_GT(obsah(novy).size(), 1000);
}

INSTANTIATE_TEST_SUITE_P(
    SpravceSestav, CelyNeboZadny,
    ::testing::Values(
        ExportSestavy{"csv", [](const auto& t, const auto&, const QString& c) { UlozCsv(t, c); }},
        ExportSestavy{"txt", [](const auto& t, const auto&, const QString& c) { UlozText(t, c); }},
        ExportSestavy{"xlsx",
                      [](const auto& t, const auto&, const QString& c) {
                        // The xlsx and PDF exports receive their extra lists here; the other two
                        // exports need none.
                        UlozXlsx(t, c, {"T", "A"});
                      }},
        ExportSestavy{"pdf",
                      [](const auto&, const report::Dokument& d, const QString& c) {
                        d.ulozPdf(c, {"T", "A", "P"});
                      }}),
    [](const auto& info) { return std::string(info.param.pripona); });

// The designer's save on a full disk: the template file stays as it was, the reason is said.
TEST(SpravceSestav, TheDesignersSaveOnAFullDiskKeepsTheTemplate) {
  QTemporaryDir slozka;
  const QString soubor = slozka.filePath("A.fr3");
  const QByteArray puvodni = sablona("A");
  zapis(soubor, puvodni);
  report::Sestava sestava;
  sestava.nactiSoubor(soubor);
  SkriptovanyOdpovidac odpovidac;
  TNavrhar navrhar(nullptr, sestava);
  auto* text = navrhar.findChild<QPlainTextEdit*>("Ed_Sablona");
  // 4000 added spaces push the saved template past the limit set below.
  text->setPlainText(text->toPlainText() + QString(4000, u' '));
  try {
    OmezenaVelikostSouboru limit(1000);
    navrhar.uloz();
    ADD_FAILURE() << "saved beyond the limit";
  } catch (const Chyba& chyba) {
    EXPECT_TRUE(chyba.text().endsWith(u8("Soubor „") + soubor +
                                      u8("“ nelze uložit: Soubor je příliš velký.")))
        << chyba.text().toStdString();
  }
  EXPECT_EQ(obsah(soubor), puvodni);
  EXPECT_EQ(QDir(slozka.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"A.fr3"}));
  // After the failed save the designer must still report unsaved changes, so they are not lost
  // without a warning.
  EXPECT_TRUE(navrhar.maNeulozeneZmeny());
}

// The cells as a strict CSV reader gets them (Python's csv module).
std::vector<QStringList> prectiCsv(const QString& soubor) {
  // utf-8-sig drops the byte order mark, and strict=True makes the reader fail on bad quoting;
  // that failure gives no JSON, so the result is empty and the comparison fails.
  static const char* skript = R"(
import sys, csv, json
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    print(json.dumps(list(csv.reader(f, delimiter=';', strict=True))))
)";
  std::vector<QStringList> v;
  for (const QJsonValue& radek :
       QJsonDocument::fromJson(spust("python3", {"-c", skript, soubor}).toUtf8()).array()) {
    QStringList bunky;
    for (const QJsonValue& b : radek.toArray()) bunky << b.toString();
    v.push_back(bunky);
  }
  return v;
}

// An empty amount keeps its column, so that what is left to pay stays under "Zbývá"; a text a
// spreadsheet would run as a formula stays text, numbers stay numbers.
TEST(SpravceSestav, CsvKeepsEmptyCellsInTheirColumnsAndDefusesFormulas) {
  report::Sestava sestava;
  // A header, two rows with an empty amount each and texts that look like formulas.
  const char* radky[][5] = {
      {"Nadpis", "0", "0", "600", "Přehled faktur"},
      {"H1", "0", "30", "90", "Číslo"},
      {"H2", "100", "30", "140", "Odběratel"},
      {"H3", "250", "30", "90", "Celkem"},
      {"H4", "350", "30", "90", "Uhrazeno"},
      {"H5", "450", "30", "90", "Zbývá"},
      {"A1", "0", "60", "90", "FA1"},
      {"A2", "100", "60", "140", "=HYPERLINK(&#34;http://x&#34;;&#34;a&#34;)"},
      {"A3", "250", "60", "90", "-3 025,00"},
      {"A4", "350", "60", "90", "[Prazdne]"},
      {"A5", "450", "60", "90", "-3025,00"},
      {"B1", "0", "90", "90", "-FA2"},
      {"B2", "100", "90", "140", "@SUM(A1:A2)"},
      {"B3", "250", "90", "90", "+420 123"},
      {"B4", "350", "90", "90", "1 000,00"},
      {"B5", "450", "90", "90", "[Prazdne]"},
      {"C3", "250", "120", "90", "500,00"},
      {"C5", "450", "120", "90", "500,00"},
      {"Strana", "600", "200", "90", "Strana 1"},
  };
  QString xml =
      "<TfrxReport><TfrxReportPage Name=\"P\" PaperWidth=\"210\" PaperHeight=\"297\">"
      "<TfrxReportTitle Name=\"T\" Height=\"300\" Top=\"0\" Width=\"718\">";
  // The memo texts are inserted raw, so &#34; in them becomes a double quote when the XML is read.
  for (const auto& r : radky)
    xml += QString(
               "<TfrxMemoView Name=\"%1\" Left=\"%2\" Top=\"%3\" Width=\"%4\" Height=\"18\" "
               "Text=\"%5\"/>")
               .arg(r[0], r[1], r[2], r[3], u8(r[4]));
  xml += "</TfrxReportTitle></TfrxReportPage></TfrxReport>";
  sestava.nactiText(xml.toUtf8());
  // An empty variable gives an empty cell that must still hold its column, not shift the cells
  // after it.
  sestava.pridejPromennou("Prazdne", "");
  QTemporaryDir slozka;
  UlozCsv(TabulkaTextu(sestava.priprav()), slozka.filePath("p.csv"));
  const std::vector<QStringList> ocekavane{
      {u8("Přehled faktur")},
      {u8("Číslo"), u8("Odběratel"), "Celkem", "Uhrazeno", u8("Zbývá")},
      {"FA1", "'=HYPERLINK(\"http://x\";\"a\")", "-3 025,00", "", "-3025,00"},
      {"'-FA2", "'@SUM(A1:A2)", "'+420 123", "1 000,00", ""},
      {"", "", "500,00", "", "500,00"},
      {"Strana 1"},
  };
  EXPECT_EQ(prectiCsv(slozka.filePath("p.csv")), ocekavane);
}

TEST(SpravceSestav, OnlyTextsThatASpreadsheetWouldRunAreFormulas) {
  const struct {
    const char* text;
    bool vzorec;
  } pripady[] = {
      {"=1+1", true}, {"+420 777", true},   {"-FA", true},       {"@A1", true},
      {"-", true},    {"-3 025,00", false}, {"-3025,00", false}, {"+", true},
      {"a=b", false}, {"", false},          {"1 452,50", false}, {"'=x", false},
  };
  for (const auto& p : pripady) EXPECT_EQ(VypadaJakoVzorec(u8(p.text)), p.vzorec) << p.text;
}

}  // namespace
