#include "ui/OknoOProgramu.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "common/SlozkaDat.h"
#include "ui/Dialogy.h"

namespace {

// Outer sizes are those of a dialog with a classic frame (3 px borders, a 22 px caption).
constexpr int kRamSirka = 6;
constexpr int kRamVyska = 28;
constexpr int kSirka = 520;
constexpr int kLevyOkraj = 80;
constexpr int kRozestup = 24;
// Between the widest caption and the values, and right of the widest value.
constexpr int kMezera = 12;
constexpr int kPravyOkraj = 24;
const QColor kPopisek(3, 63, 113);
const QColor kOdkaz(128, 0, 0);

// The last row's value: a link drawn in maroon and underlined, the underline gone while the
// mouse is over it; a click opens the target.
class Odkaz : public QLabel {
 public:
  Odkaz(const QString& text, QString cil, QWidget* rodic)
      : QLabel(text, rodic), cil_(std::move(cil)) {
    setCursor(Qt::PointingHandCursor);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, kOdkaz);
    setPalette(p);
    podtrhni(true);
  }

 protected:
  void enterEvent(QEnterEvent*) override { podtrhni(false); }
  void leaveEvent(QEvent*) override { podtrhni(true); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
      OtevriDokument(cil_, {});
  }

 private:
  void podtrhni(bool ano) {
    QFont f = font();
    f.setUnderline(ano);
    setFont(f);
  }
  QString cil_;
};

}  // namespace

void OknoOProgramu(const QString& verze, const QString& datumSestaveni,
                   const QString& oznaceniModulu, const QString& slozkaDat) {
  QDialog okno(Dialogy::vlastnik());
  okno.setObjectName(QStringLiteral("OknoOProgramu"));
  okno.setWindowTitle("O programu " + Dialogy::titulekAplikace());
  okno.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  QPalette bila = okno.palette();
  bila.setColor(QPalette::Window, Qt::white);
  okno.setPalette(bila);
  okno.setAutoFillBackground(true);

  // The values stand in one column after the widest bold caption, never left of where
  // the design put them; the window widens for the widest value.
  QFont tucne = okno.font();
  tucne.setBold(true);
  const QFontMetrics mereni(tucne);
  struct Radek {
    QLabel* popis;
    QLabel* hodnota;
  };
  QList<Radek> radky;
  int hodnotyVlevo = kLevyOkraj + (oznaceniModulu.isEmpty() ? 136 : 160);
  auto radek = [&](const QString& popis, const QString& hodnota, const char* jmenoPopisu,
                   const char* jmenoHodnoty, QLabel* hotovaHodnota = nullptr) {
    auto* p = new QLabel(popis, &okno);
    if (jmenoPopisu) p->setObjectName(QString::fromLatin1(jmenoPopisu));
    p->setFont(tucne);
    QPalette barva = p->palette();
    barva.setColor(QPalette::WindowText, kPopisek);
    p->setPalette(barva);
    hodnotyVlevo = std::max(hodnotyVlevo, kLevyOkraj + mereni.horizontalAdvance(popis) + kMezera);
    QLabel* h = hotovaHodnota ? hotovaHodnota : new QLabel(hodnota, &okno);
    if (jmenoHodnoty) h->setObjectName(QString::fromLatin1(jmenoHodnoty));
    h->setTextFormat(Qt::PlainText);
    radky.append(Radek{p, h});
  };

  radek("Verze programu:", verze + "     " + datumSestaveni, "La_VerzeProgramu", "La_CisloVerze");
  if (!oznaceniModulu.isEmpty())
    radek("Verze tiskového modulu:", oznaceniModulu, "La_VerzeModulu", "La_OznaceniModulu");
  radek("Určeno pro:", "malé české firmy a živnostníky", nullptr, nullptr);
  radek("Technologie:", "C++, Qt 6, SQLite, PostgreSQL", nullptr, nullptr);
  // The folder in use, shortened in the middle to the width the row always had; the whole
  // path is the tooltip.
  const QString data = QDir::toNativeSeparators(
      QDir::cleanPath(slozkaDat.isEmpty() ? SlozkyProcesu().data : slozkaDat));
  auto* hodnotaDat = new QLabel(&okno);
  hodnotaDat->setText(QFontMetrics(hodnotaDat->font())
                          .elidedText(data, Qt::ElideMiddle,
                                      QFontMetrics(hodnotaDat->font())
                                          .horizontalAdvance(QStringLiteral(
                                              "Tarvion.mdb a Tarvion.ini ve složce programu"))));
  // Where the invoices are depends on Tarvion.ini: this file, or a server it names.
  hodnotaDat->setToolTip(
      "Faktury jsou v souboru Tarvion.mdb, nebo na serveru PostgreSQL, který určuje Tarvion.ini "
      "(Nastavení programu, záložka Databáze). Tarvion.mdb, Tarvion.ini a šablony Ses jsou ve "
      "složce " +
      data);
  radek("Data:", {}, nullptr, "La_SlozkaDat", hodnotaDat);
  // There is no web site: the link leads to the user guide that ships with the program.
  const QString prirucka = QStringLiteral("Dokumentace/Napoveda.html");
  radek("Příručka:", {}, nullptr, "La_URL",
        new Odkaz(prirucka, QDir(SlozkyProcesu().dodane).filePath(prirucka), &okno));

  int horni = 16;
  int sirka = kSirka;
  for (const Radek& r : radky) {
    r.popis->move(kLevyOkraj, horni);
    r.popis->adjustSize();
    r.hodnota->move(hodnotyVlevo, horni);
    r.hodnota->adjustSize();
    sirka = std::max(sirka, r.hodnota->geometry().right() + 1 + kPravyOkraj + kRamSirka);
    horni += kRozestup;
  }
  const int horniPoslednihoRadku = radky.back().hodnota->y();

  auto* ok = new QPushButton("Ok", &okno);
  ok->setObjectName(QStringLiteral("Tl_Ok"));
  // A widened window keeps the button's distance from the right edge.
  ok->setGeometry(376 + sirka - kSirka, horniPoslednihoRadku + 28, 75, 25);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &okno, &QDialog::reject);

  const int vyska = ok->y() + 65;
  okno.setFixedSize(sirka - kRamSirka, vyska - kRamVyska);
  QScreen* obrazovka =
      okno.parentWidget() ? okno.parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (obrazovka) okno.move(obrazovka->availableGeometry().center() - QPoint(sirka / 2, vyska / 2));
  Dialogy::spustModalne(okno);
}
