#include "windows/PrenesenaDan_f.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>

#include "db/DataSet.h"
#include "invoices/OtevrenaFaktura.h"
#include "invoices/PrenesenaDan.h"
#include "settings/Nastaveni.h"
#include "ui/BezpecnyPrikaz.h"

TPrenesenaDan::TPrenesenaDan(QWidget* rodic, OtevrenaFaktura& faktura, const TNastaveni& nastaveni)
    : QObject(rodic), faktura_(faktura), nastaveni_(nastaveni) {
  setObjectName("PrenesenaDan");
  prenesena_ = new QCheckBox("Přenesená daňová povinnost", rodic);
  prenesena_->setObjectName("ChBox_PrenesenaDan");
  prenesena_->setToolTip(
      "Přenesená daňová povinnost: DPH z faktury přizná a odvede odběratel, ne dodavatel.\n"
      "Položky jsou bez DPH (sazba u nich zůstává) a doklad uvede „" +
      kDanOdvedeZakaznik +
      "“ se zákonným důvodem.\nFakturu lze uložit jen s vyplněným DIČ odběratele a vybraným "
      "důvodem.");
  prenesena_->setProperty("vlastniVazba", true);
  zakon_ = new QComboBox(rodic);
  zakon_->setObjectName("DBCBox_ZakonPrenesene");
  zakon_->addItems(ZakonyPrenesene());
  zakon_->setMinimumContentsLength(12);  // may narrow; the open list shows the whole text
  zakon_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // Beside the box, which is its caption.
  zakon_->setToolTip("Zákonný důvod přenesení daňové povinnosti, který doklad uvede");
  zakon_->setAccessibleName("Důvod přenesení daňové povinnosti");
  zakon_->setProperty("vlastniVazba", true);

  // Space on the box and the arrows on the list are the user's own changes, as clicks are.
  connect(prenesena_, &QCheckBox::clicked, this, [this](bool zapnuto) {
    BezpecnyPrikaz([this, zapnuto] { faktura_.nastav("PrenesenaDan", zapnuto); });
    Obnov();  // shows what the header holds, also after a refusal
  });
  connect(zakon_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    BezpecnyPrikaz([this, i] { faktura_.nastav("ZakonPrenesene", i + 1); });
    Obnov();
  });
  connect(&faktura_, &OtevrenaFaktura::hlavickaZmenena, this, [this](const QString& jmeno) {
    if (jmeno.isEmpty() || jmeno.compare("PrenesenaDan", Qt::CaseInsensitive) == 0 ||
        jmeno.compare("ZakonPrenesene", Qt::CaseInsensitive) == 0)
      Obnov();
  });
  connect(&faktura_, &OtevrenaFaktura::stavZmenen, this, [this] { Obnov(); });
  Obnov();
}

void TPrenesenaDan::Umisti(QGridLayout* mrizka, int radek, int sloupec, int sloupcu) {
  // One box over the columns, so that the long caption does not widen the captions above.
  auto* vedle = new QHBoxLayout;
  vedle->setContentsMargins(0, 0, 0, 0);
  vedle->addWidget(prenesena_);
  vedle->addWidget(zakon_, 1);
  mrizka->addLayout(vedle, radek, sloupec, 1, sloupcu);
}

QList<QWidget*> TPrenesenaDan::Ovladace() const { return {prenesena_, zakon_}; }

void TPrenesenaDan::ZakazUpravy() {
  jenProCteni_ = true;
  Obnov();
}

void TPrenesenaDan::Obnov() {
  const bool platce = nastaveni_.Platce;
  prenesena_->setVisible(platce);
  zakon_->setVisible(platce);
  const bool zapnuto = faktura_.prenesenaDan();
  prenesena_->setChecked(zapnuto);
  prenesena_->setEnabled(faktura_.jeOtevrena() && !jenProCteni_);
  const db::DataSet& h = faktura_.hlavicka();
  const qint64 kod = zapnuto && !h.jeNull("ZakonPrenesene") ? h.cele("ZakonPrenesene") : 0;
  // With the box off no basis is shown: none applies.
  zakon_->setCurrentIndex(kod >= 1 && kod <= zakon_->count() ? int(kod - 1) : -1);
  zakon_->setEnabled(zapnuto && !jenProCteni_);
}
