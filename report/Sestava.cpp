/*
 * Implements the report facade. Data, behind a pointer, holds the template's file name, its raw
 * XML, the parsed template, the variables and the database connection. A template reaches Data
 * through nactiSoubor, which checks that the file exists, is a file and fits the size limit, or
 * directly through nactiText, which parses it. Data::vstup bundles pointers into this state for
 * layout. From there, priprav collects every page in a Dokument, while pripravDoPdf and
 * pripravOdlozenePdf hand each finished page to a PDF writer.
 */
#include "report/Sestava.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

#include "report/PdfZapis.h"
#include "report/Sablona.h"
#include "report/Sazba.h"
#include "report/Strana.h"

namespace report {

namespace {

// Far above any real template, pictures included; a bigger file is not one.
constexpr qint64 kNejvetsiSablona = 20 * 1024 * 1024;

// Sizes are shown in whole MB, rounded down.
ChybaSestavy prilisVelka(const QString& co, qint64 bajtu) {
  return ChybaSestavy(
      QStringLiteral("%1 není šablona sestavy: má %2 MB, šablona smí mít nejvýš %3 MB.")
          .arg(co)
          .arg(bajtu / (1024 * 1024))
          .arg(kNejvetsiSablona / (1024 * 1024)));
}

}  // namespace

struct Sestava::Data {
  QString soubor;
  QByteArray text;
  Sablona sablona;
  std::vector<Promenna> promenne;
  db::Pripojeni* pripojeni = nullptr;

  VstupSazby vstup() const;
  // The connection is kept, so it survives loading another template.
  void vyprazdni() {
    soubor.clear();
    text.clear();
    sablona = Sablona{};
    promenne.clear();
  }
};

Sestava::Sestava() : data_(std::make_unique<Data>()) {}
Sestava::~Sestava() = default;

void Sestava::nactiSoubor(const QString& cesta) {
  const QFileInfo info(cesta);
  // A missing file is not an error: the report is emptied and nothing is thrown.
  if (!info.exists()) {
    data_->vyprazdni();
    return;
  }
  const QString jmeno = QStringLiteral("Soubor „%1“").arg(info.fileName());
  if (!info.isFile()) {
    data_->vyprazdni();
    throw ChybaSestavy(QStringLiteral("„%1“ není soubor šablony.").arg(info.fileName()));
  }
  // The size is checked before reading, and the read takes at most one byte over the limit. A file
  // that grew in the meantime is still caught by nactiText's own size check.
  if (info.size() > kNejvetsiSablona) {
    data_->vyprazdni();
    throw prilisVelka(jmeno, info.size());
  }
  QFile f(cesta);
  if (!f.open(QIODevice::ReadOnly)) {
    data_->vyprazdni();
    throw ChybaSestavy(
        QStringLiteral("Šablonu „%1“ nelze otevřít: %2").arg(info.fileName(), f.errorString()));
  }
  const QByteArray text = f.read(kNejvetsiSablona + 1);
  // The name is cleared first and set only after a successful parse, so a template that fails to
  // parse leaves no file name.
  data_->soubor.clear();
  nactiText(text);
  data_->soubor = info.absoluteFilePath();
}

void Sestava::nactiText(const QByteArray& xml) {
  // Edits in the designer are still the template of the file they came from.
  QString soubor = std::move(data_->soubor);
  data_->vyprazdni();
  data_->soubor = std::move(soubor);
  if (xml.size() > kNejvetsiSablona) throw prilisVelka(QStringLiteral("Text"), xml.size());
  Sablona s = prectiSablonu(xml);
  data_->text = xml;
  // The template's variables come first, flagged true; those added by pridejPromennou come after
  // them, flagged false.
  for (const auto& [jmeno, hodnota] : s.promenne) data_->promenne.push_back({jmeno, hodnota, true});
  data_->sablona = std::move(s);
}

QString Sestava::soubor() const { return data_->soubor; }
QByteArray Sestava::text() const { return data_->text; }
QString Sestava::nazev() const { return data_->sablona.nazev; }
QString Sestava::autor() const { return data_->sablona.autor; }
QString Sestava::popis() const { return data_->sablona.popis; }

bool Sestava::maObjekt(const QString& jmeno) const {
  // objekty maps trimmed, lower-case names to the object's class name.
  return data_->sablona.objekty.contains(jmeno.trimmed().toLower());
}

bool Sestava::jeDotaz(const QString& jmeno) const {
  return data_->sablona.objekty.value(jmeno.trimmed().toLower())
             .compare(QLatin1String("TfrxADOQuery"), Qt::CaseInsensitive) == 0;
}

void Sestava::nastavSql(const QString& jmenoDotazu, const QString& sql) {
  // Only an object of the class TfrxADOQuery is looked up as a query. The error message tells an
  // unknown name apart from an object of another class.
  Dotaz* d = jeDotaz(jmenoDotazu) ? data_->sablona.dotaz(jmenoDotazu) : nullptr;
  if (!d) {
    const QString druh = data_->sablona.objekty.value(jmenoDotazu.trimmed().toLower());
    throw ChybaSestavy(druh.isEmpty()
                           ? QStringLiteral("Šablona nemá dotaz „%1“.").arg(jmenoDotazu)
                           : QStringLiteral("Objekt „%1“ není dotaz (je to %2), jeho SQL nelze "
                                            "nastavit.")
                                 .arg(jmenoDotazu, druh));
  }
  // The new SQL lasts only until the next load, which replaces the whole template.
  d->sql = sql;
}

// This also removes the template's own variables.
void Sestava::vyprazdniPromenne() { data_->promenne.clear(); }

void Sestava::pridejPromennou(const QString& jmeno, const QString& hodnota) {
  data_->promenne.push_back({jmeno, hodnota, false});
}

QStringList Sestava::jmenaPromennych() const {
  QStringList v;
  for (const Promenna& p : data_->promenne) v << p.jmeno;
  return v;
}

void Sestava::nastavPripojeni(db::Pripojeni* pripojeni) { data_->pripojeni = pripojeni; }

// The pointers point into Data, so they hold only while this report lives and is not reloaded.
VstupSazby Sestava::Data::vstup() const {
  VstupSazby v;
  v.sablona = &sablona;
  v.promenne = &promenne;
  v.pripojeni = pripojeni;
  // A template loaded only from text has no folder.
  if (!soubor.isEmpty()) v.slozkaSablony = QFileInfo(soubor).absolutePath();
  return v;
}

Dokument Sestava::priprav() {
  Dokument d;
  d.strany_ = vysazej(data_->vstup());
  return d;
}

void Sestava::pripravDoPdf(const QString& soubor, const Dokument::MetadataPdf& metadata,
                           DavkaSouboru* davka) {
  // The writer's faults are the file's; the layout's stay what they are.
  auto zapis = [](auto&& krok) {
    try {
      krok();
    } catch (const ChybaZapisuSestavy&) {
      throw;
    } catch (const ChybaSestavy& e) {
      throw ChybaZapisuSestavy(e.text());
    }
  };
  // Wrapped in an optional so that the writer's constructor runs inside zapis.
  std::optional<ZapisPdf> pdf;
  zapis([&] { pdf.emplace(soubor, metadata, davka); });
  // Only the writer's calls are wrapped; faults from the layout itself stay plain ChybaSestavy.
  vysazejPoStranach(data_->vstup(),
                    [&](const Dokument::Strana& s) { zapis([&] { pdf->pridejStranu(s); }); });
  zapis([&] { pdf->dokonci(); });
}

std::unique_ptr<OdlozenePdf> Sestava::pripravOdlozenePdf(const QString& soubor,
                                                         const Dokument::MetadataPdf& metadata) {
  std::unique_ptr<OdlozenePdf> pdf;
  try {
    // Only the writer's constructor turns faults into write errors here.
    pdf = std::make_unique<OdlozenePdf>(soubor, metadata);
  } catch (const ChybaSestavy& e) {
    throw ChybaZapisuSestavy(e.text());
  }
  // In memory nothing of the file can fail until it is written.
  vysazejPoStranach(data_->vstup(), [&](const Dokument::Strana& s) { pdf->pridejStranu(s); });
  // Closed after the last page, before it is handed back.
  pdf->uzavri();
  return pdf;
}

}  // namespace report
