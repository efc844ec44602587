/*
 * Manages the templates of one folder. The constructor builds a list beside caption-and-value
 * labels and two button rows, and FormCreate fills the list from the *.fr3 files when the folder
 * exists. Choosing an entry fires SeznamSestavChange, which loads that file into sestava_, applies
 * the caller's request, shows name, author, file and description and turns the actions on; the
 * group or a vanished file clears the labels and turns them off. Preview, PDF export and print
 * prepare a new document from sestava_ and close the dialog only with ZavritPoAkci set, print also
 * only after a successful job. Nová writes a skeleton from KostraSestavy under a name from
 * SouborNoveSestavy, Odstranit deletes the loaded file, and both rebuild the list.
 */
#include "tiskmod/FRMSestavaUNI_f.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cerrno>
#include <iterator>
#include <optional>

#include "common/Chyba.h"
#include "common/Format.h"
#include "common/Hodiny.h"
#include "common/Pomocne.h"
#include "common/SlozkaDat.h"
#include "common/UlozeniSouboru.h"
#include "report/Pozadavek.h"
#include "report/XmlCteni.h"
#include "tiskmod/AkceSestavy.h"
#include "tiskmod/Nahled_f.h"
#include "tiskmod/Navrhar_f.h"
#include "tiskmod/StavModulu.h"
#include "ui/BezpecnyPrikaz.h"
#include "ui/Dialogy.h"

namespace {

// Brown marks only the report name caption; the other captions are blue.
const QColor kModra(0, 137, 194);
const QColor kHneda(128, 0, 0);

// Value labels pass no colour and keep the plain font; a caption gets bold text in the given
// colour through the palette's WindowText.
QLabel* popisek(QWidget* rodic, const char* nazev, const QString& text, const QRect& kde,
                const QColor* barva = nullptr) {
  auto* l = new QLabel(text, rodic);
  l->setObjectName(QString::fromLatin1(nazev));
  l->setGeometry(kde);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (barva) {
    QFont tucne = l->font();
    tucne.setBold(true);
    l->setFont(tucne);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, *barva);
    l->setPalette(p);
  }
  return l;
}

// autoDefault is off on every button, so Enter goes to the one default button, Náhled, rather than
// to a focused one.
QPushButton* tlacitko(QWidget* rodic, const char* nazev, const QString& text,
                      const QString& napoveda, int x, int y) {
  auto* t = new QPushButton(text, rodic);
  t->setObjectName(QString::fromLatin1(nazev));
  t->setToolTip(napoveda);
  t->setGeometry(x, y, 75, 25);
  t->setAutoDefault(false);
  return t;
}

// Escapes a value for a double-quoted XML attribute. CR, LF and tab become character references
// because an XML parser turns literal ones inside an attribute into spaces; any other character
// below 0x20 is dropped. Example: a"b&c becomes a&quot;b&amp;c.
QString escapujAtribut(const QString& hodnota) {
  QString v;
  v.reserve(hodnota.size());
  for (const QChar c : hodnota) {
    switch (c.unicode()) {
      case '&':
        v += QLatin1String("&amp;");
        break;
      case '<':
        v += QLatin1String("&lt;");
        break;
      case '>':
        v += QLatin1String("&gt;");
        break;
      case '"':
        v += QLatin1String("&quot;");
        break;
      case '\r':
        v += QLatin1String("&#13;");
        break;
      case '\n':
        v += QLatin1String("&#10;");
        break;
      case '\t':
        v += QLatin1String("&#9;");
        break;
      default:
        if (c.unicode() >= 0x20) v += c;  // no other control character is allowed in XML
    }
  }
  return v;
}

// Why the system refused to delete a file, in words for the user.
QString duvodOdstraneni(int chyba) {
  switch (chyba) {
    case EACCES:
    case EPERM:
      return "složka sestav je jen pro čtení nebo do ní nemáte právo zápisu";
    case EROFS:
      return "disk se složkou sestav je připojen jen pro čtení";
    case EBUSY:
    case ETXTBSY:
      return "soubor právě používá jiný program";
    case ENOENT:
      return "soubor už ve složce není";
    // Any other errno reaches the user as its bare number.
    default:
      return QString("systém ohlásil chybu %1").arg(chyba);
  }
}

}  // namespace

void NactiInfoFR(TInfoFR& info) {
  // The report's options stand on the root element at the top; a huge file costs no more.
  // The head is decoded and its references expanded as the engine reads the template.
  const std::optional<QString> text = report::xml::hlavaSablony(info.Soubor, kHlavaSablony);
  // With no head read, info keeps the Nazev, Popis and Autor it came with; NaplnSeznamSestav
  // passes empty ones, so such an entry gets an empty name.
  if (!text) return;
  auto hodnota = [&](QStringView znacka) {
    // Only the first occurrence counts; a missing key gives an empty string, and a value with no
    // closing quote in the head runs to the head's end (mid with -1).
    const qsizetype z = text->indexOf(znacka);
    if (z < 0) return QString();
    const qsizetype zacatek = z + znacka.size();
    const qsizetype konec = text->indexOf(u'"', zacatek);
    return report::xml::rozvinEntity(
        QStringView(*text).mid(zacatek, konec < 0 ? -1 : konec - zacatek));
  };
  info.Nazev = hodnota(u"ReportOptions.Name=\"");
  info.Popis = hodnota(u"ReportOptions.Description.Text=\"");
  info.Autor = hodnota(u"ReportOptions.Author=\"");
}

// Each forbidden character is replaced one for one, so the length never changes: "a:b?" becomes
// "a_b_".
QString UpravNazevSouboru(const QString& nazev) {
  // The double quote too: save dialogs read a quoted part of a name as a name of its own.
  static const QString zakazane = QStringLiteral("*/:;<=>?[]|\u201E\"");
  QString v = nazev;
  for (QChar& c : v)
    if (zakazane.contains(c)) c = u'_';
  return v;
}

QString DatumCasSestavy(const QDateTime& okamzik) {
  // Days are counted from 30 December 1899, so earlier dates give a negative count; only whole
  // seconds are used, milliseconds are dropped.
  const qint64 dny = QDate(1899, 12, 30).daysTo(okamzik.date());
  const qint64 sekundy = okamzik.time().msecsSinceStartOfDay() / 1000;
  // Ten-thousandths of a day, exact halves up: seconds × 10000 / 86400 = seconds × 25 / 216.
  qint64 dil = sekundy * 25 / 216;
  // Rounds half up: 5 s gives 125 / 216 = 0 remainder 125, and 250 ≥ 216 adds one, so ",0001"; 1 s
  // leaves remainder 25 and stays ",0000". 23:59:59 (86399 s) rounds to 10000 and so reads as the
  // next day's ",0000".
  if ((sekundy * 25 % 216) * 2 >= 216) ++dil;
  const qint64 celkem = dny * 10000 + dil;
  // Sign and magnitude are written apart so the four decimals keep their zeros: 29 December 1899
  // 12:00 gives dny -1, dil 5000, celkem -5000 and "-0,5000".
  const qint64 abs = celkem < 0 ? -celkem : celkem;
  return QString("%1%2,%3")
      .arg(celkem < 0 ? "-" : "")
      .arg(abs / 10000)
      .arg(abs % 10000, 4, 10, QLatin1Char('0'));
}

QByteArray KostraSestavy(const QString& slozkaProgramu, const QString& autor, const QString& cas,
                         const QString& nazev) {
  // Attributes go onto the root in this array's order; every value, the folder path and the typed
  // name included, passes through escapujAtribut.
  const std::pair<const char*, QString> atributy[] = {
      {"Version", "5.6"},
      {"DotMatrixReport", "False"},
      {"IniFile", slozkaProgramu + "FastReport.ini"},
      {"PreviewOptions.Buttons", "3583"},
      {"PreviewOptions.Zoom", "1"},
      {"PrintOptions.Printer", QStringLiteral("Předvolená")},
      {"PrintOptions.PrintOnSheet", "0"},
      {"ReportOptions.Author", autor},
      {"ReportOptions.CreateDate", cas},
      {"ReportOptions.Name", nazev},
      {"ReportOptions.Description.Text", nazev},
      {"ReportOptions.LastChange", cas},
      {"ScriptLanguage", "PascalScript"},
      {"ScriptText.Text", "\r\nbegin\r\n\r\nend."},
  };
  QString koren = "<TfrxReport";
  for (const auto& [jmeno, hodnota] : atributy)
    koren += u' ' + QLatin1String(jmeno) + "=\"" + escapujAtribut(hodnota) + u'"';
  koren += u'>';
  const QString radky[] = {
      R"(<?xml version="1.0" encoding="utf-8"?>)",
      koren,
      R"(<TfrxDataPage Name="Data" Height="1000" Left="0" Top="0" Width="1000"/>)",
      R"(<TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" PaperSize="9" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10" ColumnWidth="0" ColumnPositions.Text="" HGuides.Text="" VGuides.Text="">)",
      R"(<TfrxReportTitle Name="ReportTitle1" FillType="ftBrush" FillGap.Top="0" FillGap.Left="0" FillGap.Bottom="0" FillGap.Right="0" Height="22,67718" Left="0" Top="18,89765" Width="718,1107"/>)",
      R"(<TfrxMasterData Name="MasterData1" FillType="ftBrush" FillGap.Top="0" FillGap.Left="0" FillGap.Bottom="0" FillGap.Right="0" Height="22,67718" Left="0" Top="102,04731" Width="718,1107" ColumnWidth="0" ColumnGap="0" RowCount="0"/>)",
      R"(<TfrxPageFooter Name="PageFooter1" FillType="ftBrush" FillGap.Top="0" FillGap.Left="0" FillGap.Bottom="0" FillGap.Right="0" Height="22,67718" Left="0" Top="185,19697" Width="718,1107">)",
      R"(<TfrxMemoView Name="Memo1" Left="642,5201" Top="0" Width="75,5906" Height="18,89765" HAlign="haRight" Text="[Page#]"/>)",
      "</TfrxPageFooter>",
      "</TfrxReportPage>",
      "</TfrxReport>",
  };
  QByteArray v;
  // Each line is encoded to UTF-8 on its own and followed by CR LF, the last one too.
  for (const QString& r : radky) v += r.toUtf8() + "\r\n";
  return v;
}

NazevSouboruSestavy SouborNoveSestavy(const QString& nazev) {
  // Separators are refused on the raw name, before UpravNazevSouboru, so a name with "/" is
  // rejected instead of being rewritten.
  if (nazev.contains(u'/') || nazev.contains(u'\\'))
    return {{},
            "Název sestavy nesmí obsahovat lomítko „/“ ani zpětné lomítko „\\“: soubor "
            "sestavy musí zůstat ve složce sestav."};
  // Control characters, DEL included, are refused rather than replaced.
  for (const QChar c : nazev)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      return {{}, "Název sestavy nesmí obsahovat řídicí znaky."};
  const QString jmeno = UpravNazevSouboru(nazev);
  // Everything from the last dot on is dropped and .fr3 put in its place: "Mzdy.old" gives
  // "Mzdy.fr3", "Sestava" gives "Sestava.fr3", and ".." leaves the base ".", refused below.
  const qsizetype tecka = jmeno.lastIndexOf(u'.');
  const QString zaklad = tecka >= 0 ? jmeno.left(tecka) : jmeno;
  // A name of dots alone, or one that starts with a dot, would be hidden and never listed.
  if (zaklad.trimmed().isEmpty() || zaklad.startsWith(u'.'))
    return {{},
            "Z názvu „" + UryvekVstupu(nazev) +
                "“ nevznikne jméno souboru: to nesmí začínat tečkou ani z teček sestávat."};
  const QString soubor = zaklad + ".fr3";
  // The limit counts bytes in the file-name encoding, so a name of accented letters reaches it
  // sooner than its character count shows.
  if (QFile::encodeName(soubor).size() > 255)
    return {{}, "Název sestavy je příliš dlouhý, soubor s takovým jménem nelze založit."};
  return {soubor, {}};
}

TFRMSestavaUNI::TFRMSestavaUNI(QWidget* vlastnik, const StavModulu& stav) : QDialog(vlastnik) {
  setObjectName("FRMSestavaUNI");
  setWindowTitle("Tiskový modul");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  resize(689, 447);

  SeznamSestav = new QTreeWidget(this);
  SeznamSestav->setObjectName("SeznamSestav");
  SeznamSestav->setGeometry(8, 8, 257, 425);
  SeznamSestav->setHeaderHidden(true);
  SeznamSestav->setRootIsDecorated(false);
  SeznamSestav->setIndentation(19);
  SeznamSestav->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SeznamSestav->setExpandsOnDoubleClick(false);
  SeznamSestav->setItemsExpandable(false);
  // The chosen template stays marked when the focus is on a button.
  QPalette vyber = SeznamSestav->palette();
  vyber.setColor(QPalette::Inactive, QPalette::Highlight,
                 vyber.color(QPalette::Active, QPalette::Highlight));
  vyber.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 vyber.color(QPalette::Active, QPalette::HighlightedText));
  SeznamSestav->setPalette(vyber);

  QLabel* popisky[] = {
      popisek(this, "Popiska_Nazev", "Název sestavy:", {288, 16, 97, 13}, &kHneda),
      popisek(this, "Popiska_Autor", "Autor sestavy:", {288, 56, 89, 13}, &kModra),
      popisek(this, "La_Popiska_Soubor", "Jméno souboru:", {288, 92, 97, 13}, &kModra),
      popisek(this, "Popiska_Popis", "Popis sestavy:", {288, 136, 97, 13}, &kModra)};
  // The values start after the widest caption in whatever font the system gives.
  int zacatekHodnot = 384;
  // Example: a caption 100 pixels wide pushes the values to 288 + 100 + 6 = 394; narrower captions
  // leave the floor of 384.
  for (QLabel* l : popisky) zacatekHodnot = qMax(zacatekHodnot, 288 + l->sizeHint().width() + 6);
  // Values end at x 681 wherever they start, so a wider caption narrows them.
  const int sirkaHodnot = 681 - zacatekHodnot;
  La_Nazev = popisek(this, "La_Nazev", {}, {zacatekHodnot, 16, sirkaHodnot, 13});
  La_Autor = popisek(this, "La_Autor", {}, {zacatekHodnot, 56, sirkaHodnot, 13});
  La_Soubor = popisek(this, "La_Soubor", {}, {zacatekHodnot, 92, sirkaHodnot, 13});
  La_Popis = popisek(this, "La_Popis", {}, {288, 160, 385, 145});
  La_Popis->setWordWrap(true);
  // Labels of 13 pixels cut Czech capitals with accents: they grow to the font's line, and a
  // caption to its whole text.
  for (QLabel* l : findChildren<QLabel*>()) {
    // La_Popis keeps its box: it wraps over several lines and already has 145 pixels of height.
    if (l == La_Popis) continue;
    QRect r = l->geometry();
    r.setHeight(qMax(r.height(), l->fontMetrics().height()));
    // Only captions widen to their text; value labels keep the width derived from zacatekHodnot.
    if (std::find(std::begin(popisky), std::end(popisky), l) != std::end(popisky))
      r.setWidth(qMax(r.width(), l->sizeHint().width()));
    l->setGeometry(r);
  }
  const std::pair<const char*, int> linky[] = {{"Linka1", 36}, {"Linka6", 76}, {"Linka7", 116}};
  for (const auto& [nazev, y] : linky) {
    auto* linka = new QFrame(this);
    linka->setObjectName(QString::fromLatin1(nazev));
    linka->setFrameShape(QFrame::HLine);
    linka->setFrameShadow(QFrame::Sunken);
    // The lines sit between the caption rows at 16, 56, 92 and 136.
    linka->setGeometry(285, y, 388, 2);
  }

  Tl_Nova = tlacitko(this, "Tl_Nova", "Nová", "Založení nové sestavy", 280, 328);
  Tl_Odstranit = tlacitko(this, "Tl_Odstranit", "Odstranit", "Odstranění sestavy", 360, 328);
  Tl_Nahled = tlacitko(this, "Tl_Nahled", "Náhled", "Náhled sestavy", 280, 408);
  Tl_ExportPDF =
      tlacitko(this, "Tl_ExportPDF", "Export PDF", "Export sestavy do dokumentu PDF", 360, 408);
  Tl_Tisk = tlacitko(this, "Tl_Tisk", "Tisk", "Tisk sestavy", 440, 408);
  Tl_Editace = tlacitko(this, "Tl_Editace", "Editace", "Editace sestavy", 520, 408);
  Tl_Storno = tlacitko(this, "Tl_Storno", "Konec", "Stornování formuláře", 600, 408);
  Tl_Nahled->setDefault(true);
  // Nová and Odstranit take focus only by a click, so Tab passes over them although they stand in
  // the chain below.
  Tl_Nova->setFocusPolicy(Qt::ClickFocus);
  Tl_Odstranit->setFocusPolicy(Qt::ClickFocus);
  const QWidget* poradi[] = {SeznamSestav, Tl_Nova, Tl_Odstranit, Tl_Nahled,
                             Tl_ExportPDF, Tl_Tisk, Tl_Editace,   Tl_Storno};
  // Chains each widget to the next, from the list to Konec.
  for (size_t i = 1; i < std::size(poradi); ++i)
    setTabOrder(const_cast<QWidget*>(poradi[i - 1]), const_cast<QWidget*>(poradi[i]));

  const QString titulek = TitulekModulu();
  // Binds a handler by member pointer; a click runs it inside BezpecnyPrikaz with the module
  // title, the same way FormCreate is run below.
  auto akce = [this, titulek](QPushButton* t, void (TFRMSestavaUNI::*obsluha)()) {
    connect(t, &QPushButton::clicked, this, [this, titulek, obsluha] {
      BezpecnyPrikaz([this, obsluha] { (this->*obsluha)(); }, titulek);
    });
  };
  akce(Tl_Nahled, &TFRMSestavaUNI::Tl_NahledClick);
  akce(Tl_ExportPDF, &TFRMSestavaUNI::Tl_ExportPDFClick);
  akce(Tl_Tisk, &TFRMSestavaUNI::Tl_TiskClick);
  akce(Tl_Editace, &TFRMSestavaUNI::Tl_EditaceClick);
  akce(Tl_Nova, &TFRMSestavaUNI::Tl_NovaClick);
  akce(Tl_Odstranit, &TFRMSestavaUNI::Tl_OdstranitClick);
  connect(Tl_Storno, &QPushButton::clicked, this, &QDialog::reject);
  // A change of the current entry, by mouse, keys or the setCurrentItem in NaplnSeznamSestav,
  // loads that template.
  connect(SeznamSestav, &QTreeWidget::currentItemChanged, this,
          [this, titulek] { BezpecnyPrikaz([this] { SeznamSestavChange(); }, titulek); });
  // Straight to the preview, whatever the button's state.
  connect(SeznamSestav, &QTreeWidget::itemDoubleClicked, this,
          [this, titulek] { BezpecnyPrikaz([this] { Tl_NahledClick(); }, titulek); });

  // A failing step skips the rest; the window opens all the same.
  BezpecnyPrikaz([this, &stav] { FormCreate(stav); }, titulek);
}

TFRMSestavaUNI::~TFRMSestavaUNI() = default;

void TFRMSestavaUNI::nastavUpravy(bool povolit) {
  // Kept so that nastavAkce, called on every change of entry, enables the three editing buttons
  // only while editing is allowed.
  povolitUpravy_ = povolit;
  for (QPushButton* t : {Tl_Nova, Tl_Odstranit, Tl_Editace}) {
    t->setVisible(povolit);
    t->setEnabled(povolit);
  }
}

QString TFRMSestavaUNI::slozkaSestav() const { return SlozkaProgramu + SlozkaSestav + u'/'; }

void TFRMSestavaUNI::FormCreate(const StavModulu& stav) {
  SlozkaProgramu = SlozkyProcesu().data + u'/';  // the templates are in the data folder
  SlozkaSestav = stav.SlozkaSestav;
  PromenneSestavy = stav.PromenneSestavy;
  ZavritPoAkci = stav.ZavritPoAkci;
  // The connection is set on sestava_ before any template is loaded into it.
  sestava_.nastavPripojeni(stav.Pripojeni);
  if (SlozkaSestav.toLower().contains("ses_sk")) {
    setWindowTitle("Tlačový modul");
    Tl_Nova->setText("Nová");
    Tl_Odstranit->setText("Odstrániť");
    Tl_Nahled->setText("Náhľad");
    Tl_ExportPDF->setText("Export PDF");
    Tl_Tisk->setText("Tlač");
    Tl_Editace->setText("Editácia");
    Tl_Storno->setText("Koniec");
  }
  vyprazdniPopisky();
  MetadataPdf.autor = JmenoUzivatele();
  MetadataPdf.producent = "https://tarvion.cz";
  // Without the folder the list stays empty and the labels blank.
  if (QFileInfo(slozkaSestav()).isDir()) NaplnSeznamSestav();
}

void TFRMSestavaUNI::vyprazdniPopisky() {
  for (QLabel* l : {La_Nazev, La_Autor, La_Soubor, La_Popis}) l->clear();
}

void TFRMSestavaUNI::nastavAkce(bool povolit) {
  Tl_Nahled->setEnabled(povolit);
  Tl_Tisk->setEnabled(povolit);
  // The three editing buttons need both a loaded template and povolitUpravy_.
  for (QPushButton* t : {Tl_Nova, Tl_Odstranit, Tl_Editace})
    t->setEnabled(povolit && povolitUpravy_);
}

void TFRMSestavaUNI::NaplnSeznamSestav() {
  {
    // Signals are blocked while clearing so that SeznamSestavChange does not run for the emptied
    // list; the setCurrentItem below fires it once for the first entry instead.
    const QSignalBlocker ticho(SeznamSestav);
    SeznamSestav->clear();
  }
  Sestavy.clear();
  // Sorted by name as the user's file manager shows them, not in the order of the disk.
  const QFileInfoList soubory =
      QDir(slozkaSestav()).entryInfoList({"*.fr3"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  Sestavy.reserve(size_t(soubory.size()));
  for (const QFileInfo& f : soubory) {
    TInfoFR info;
    // NactiInfoFR needs the full path to read the head; the entry then keeps the bare name, to
    // which slozkaSestav() is prefixed when the template is loaded.
    info.Soubor = f.absoluteFilePath();
    NactiInfoFR(info);
    info.Soubor = f.fileName();
    Sestavy.push_back(std::move(info));
    // Painting goes on during a long scan; clicks wait until the list is whole.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  // The group exists only when a template was found, so an empty folder leaves an empty list.
  if (!Sestavy.empty()) {
    auto* skupina = new QTreeWidgetItem(SeznamSestav, {QStringLiteral("Základní")});
    QFont tucne = skupina->font(0);
    tucne.setBold(true);
    skupina->setFont(0, tucne);
    QList<QTreeWidgetItem*> polozky;
    polozky.reserve(qsizetype(Sestavy.size()));
    for (size_t i = 0; i < Sestavy.size(); ++i) {
      auto* polozka = new QTreeWidgetItem({Sestavy[i].Nazev});
      // Templates may share a report name: an entry opens its own file.
      polozka->setData(0, Qt::UserRole, Sestavy[i].Soubor);
      // Which file an entry is, and how fresh, without a column of its own.
      polozka->setToolTip(0, "Soubor: " + Sestavy[i].Soubor + "\nZměněn: " +
                                 soubory[qsizetype(i)].lastModified().toString("d.M.yyyy H:mm"));
      polozky << polozka;
    }
    skupina->addChildren(polozky);
    skupina->setExpanded(true);
    // Selecting the first template fires currentItemChanged and so loads it; after Nová or
    // Odstranit this again selects the first entry, not the new one.
    SeznamSestav->setCurrentItem(skupina->child(0));
  }
  // Reached with an empty list, where no change signal fired to clear the labels.
  if (!SeznamSestav->currentItem()) vyprazdniPopisky();
}

QString TFRMSestavaUNI::NajdiSoubor(const QString& nazev) const {
  // Exact comparison, first match in the list's name order; an empty string when no template bears
  // the name.
  for (const TInfoFR& s : Sestavy)
    if (s.Nazev == nazev) return s.Soubor;
  return {};
}

void TFRMSestavaUNI::SeznamSestavChange() {
  QTreeWidgetItem* vybrana = SeznamSestav->currentItem();
  // The group is never a template, even when a template bears its name.
  const QString soubor =
      vybrana && vybrana->parent() ? vybrana->data(0, Qt::UserRole).toString() : QString();
  const QString cesta = slozkaSestav() + soubor;
  // A file deleted outside the program since the list was filled ends here too, with the labels
  // cleared and the actions off.
  if (soubor.isEmpty() || !QFileInfo(cesta).isFile()) {
    vyprazdniPopisky();
    nastavAkce(false);
    return;
  }
  sestava_.nactiSoubor(cesta);
  // The values a print command gives this template, when the caller sent them.
  pozadavek_ = PozadavekSablony(PromenneSestavy, soubor);
  NastavPromenne(sestava_, pozadavek_);
  La_Nazev->setText(sestava_.nazev());
  La_Autor->setText(sestava_.autor());
  La_Soubor->setText(QFileInfo(sestava_.soubor()).fileName());
  La_Popis->setText(sestava_.popis());
  // completeBaseName drops only the last suffix: "a.b.fr3" gives "a.b".
  ZakladniJmeno = QFileInfo(La_Soubor->text()).completeBaseName();
  // A print job and a PDF carry the template's own title.
  MetadataPdf.titulek = sestava_.nazev().isEmpty() ? ZakladniJmeno : sestava_.nazev();
  nastavAkce(true);
}

void TFRMSestavaUNI::Tl_NahledClick() {
  // The document is prepared from sestava_ as it stands at the click, so changes the designer made
  // to sestava_ are included.
  const report::Dokument dokument = sestava_.priprav();
  TNahled nahled(this, dokument);
  nahled.nabidniExporty(ZakladniJmeno, MetadataPdf);
  Dialogy::spustModalne(nahled);
  if (ZavritPoAkci) accept();
}

void TFRMSestavaUNI::Tl_ExportPDFClick() {
  // Each widget's own state is recorded first, so the list and buttons come back exactly as they
  // were, including buttons disabled by nastavUpravy or nastavAkce.
  std::vector<std::pair<QWidget*, bool>> stavy;
  for (QWidget* w : std::initializer_list<QWidget*>{SeznamSestav, Tl_Nova, Tl_Odstranit, Tl_Nahled,
                                                    Tl_ExportPDF, Tl_Tisk, Tl_Editace}) {
    stavy.emplace_back(w, w->isEnabled());
    w->setEnabled(false);
  }
  {
    // Back as they were, however the export ends.
    struct Obnova {
      std::vector<std::pair<QWidget*, bool>>& stavy;
      ~Obnova() {
        for (auto& [w, povolen] : stavy) w->setEnabled(povolen);
      }
    } obnova{stavy};
    // Declared after obnova, so the wait cursor ends before the widgets are re-enabled.
    PresypaciHodiny hodiny;
    const report::Dokument dokument = sestava_.priprav();
    ExportujPdf(this, dokument, ZakladniJmeno, MetadataPdf);
  }
  // An exception from the export leaves the block with the widgets restored and skips this close.
  if (ZavritPoAkci) accept();
}

void TFRMSestavaUNI::Tl_TiskClick() {
  const report::Dokument dokument = sestava_.priprav();
  // Closes only for a print that VytiskniDokument reports as done, and only with ZavritPoAkci.
  if (VytiskniDokument(this, dokument, MetadataPdf) && ZavritPoAkci) accept();
}

void TFRMSestavaUNI::Tl_EditaceClick() {
  // The designer gets a callback that applies the loaded template's request to the Sestava it is
  // handed.
  TNavrhar navrhar(this, sestava_, [this](report::Sestava& s) { NastavPromenne(s, pozadavek_); });
  Dialogy::spustModalne(navrhar);
}

void TFRMSestavaUNI::Tl_NovaClick() {
  QInputDialog vstup(this);
  vstup.setObjectName("NazevSestavy");
  vstup.setWindowTitle("Název sestavy ...");
  vstup.setLabelText("Zadejte název sestavy:");
  vstup.setInputMode(QInputDialog::TextInput);
  vstup.setTextValue({});
  vstup.setOkButtonText("OK");
  vstup.setCancelButtonText("Storno");
  if (Dialogy::spustModalne(vstup) != QDialog::Accepted) return;
  const QString text = vstup.textValue();
  // A name of spaces alone counts as none.
  if (text.trimmed().isEmpty()) {
    InformaceTitulek("Zpráva", "Nebyl zadan žádný název.");
    return;
  }
  // The moment is taken before the name is checked; it becomes both CreateDate and LastChange of
  // the skeleton.
  const QString cas = DatumCasSestavy(Hodiny::ted());
  const NazevSouboruSestavy jmeno = SouborNoveSestavy(text);
  if (jmeno.soubor.isEmpty()) {
    InformaceTitulek("Zpráva", jmeno.duvod);
    return;
  }
  const QString cesta = slozkaSestav() + jmeno.soubor;
  // The joined path is checked again: if its folder differs from the templates' folder, Chyba is
  // thrown and nothing is written.
  if (QFileInfo(cesta).absolutePath() != QDir(slozkaSestav()).absolutePath())
    throw Chyba("Soubor sestavy musí ležet ve složce sestav.");
  // Only an explicit Ano replaces an existing file; any other answer leaves it.
  if (QFileInfo::exists(cesta) &&
      Dotaz("Nová sestava",
            "Soubor „" + jmeno.soubor + "“ již existuje. Chcete jej nahradit novou sestavou?",
            DruhDotazu::AnoNeVarovani) != Dialogy::Ano)
    return;
  // The report keeps the name as typed; only the file name is made safe.
  const QByteArray kostra = KostraSestavy(SlozkaProgramu, JmenoUzivatele(), cas, text);
  // A missing folder stops here, with its full native path in the message.
  if (!QFileInfo(slozkaSestav()).isDir())
    throw Chyba("Sestavu nelze založit: složka sestav „" +
                QDir::toNativeSeparators(QDir(slozkaSestav()).absolutePath()) + "“ neexistuje.");
  QString duvod;
  // The reason from UlozSoubor is appended to the message; the list is rebuilt only after a
  // successful write.
  if (!UlozSoubor(cesta, kostra, &duvod)) throw Chyba("Sestavu nelze založit. " + duvod);
  NaplnSeznamSestav();
}

void TFRMSestavaUNI::Tl_OdstranitClick() {
  // Deletes the template that SeznamSestavChange last loaded into sestava_, the one whose labels
  // are shown.
  const QString cesta = sestava_.soubor();
  if (cesta.isEmpty() || !QFileInfo::exists(cesta)) {
    InformaceTitulek(TitulekModulu(), "Soubor předlohy \"" + QDir::toNativeSeparators(cesta) +
                                          "\" nebyl nalezen, příkaz nelze provést.");
    return;
  }
  // Only an answer of Ne stops here.
  if (Dotaz("Odstranění sestavy", "Opravdu chcete odstranit sestavu \"" + La_Nazev->text() + "\"?",
            DruhDotazu::AnoNeVarovani) == Dialogy::Ne)
    return;
  // Exactly this one file: no pattern, no folder.
  if (::unlink(QFile::encodeName(cesta).constData()) != 0) {
    // errno is copied at once, before any other call can change it.
    const int chyba = errno;
    Varovani("Odstranění sestavy", "Sestavu \"" + La_Nazev->text() +
                                       "\" se nepodařilo odstranit: " + duvodOdstraneni(chyba) +
                                       ".\n\nSoubor \"" + QDir::toNativeSeparators(cesta) +
                                       "\" zůstává ve složce.");
    return;
  }
  // The list is rebuilt before the message, so the deleted entry is already gone while the user
  // reads it.
  NaplnSeznamSestav();
  InformaceTitulek(TitulekModulu(), "Sestava byla úspěšně odstraněna.");
}
