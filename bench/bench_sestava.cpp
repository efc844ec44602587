// The report engine against the peer baseline /work/shared/bench/reportlab_invoice.py: the
// same invoice (parties, dates, item table, VAT summary per rate, total, payment QR, page
// numbers) from the template tests/sablony/faktura.fr3 and database rows, prepared and
// written as a PDF. Goal: a third of ReportLab's time or less for 20 and for 1,000 rows.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>

#include "db/Databaze.h"
#include "db/Pripojeni.h"
#include "report/Sestava.h"

namespace {

// About 50 rows a page: 500 pages of items.
constexpr int kRadku500Stran = 25000;

// The process's peak resident memory in MiB (VmHWM), and its reset to what is resident now,
// so that one benchmark's peak is not an earlier one's.
double spickaPametiMiB() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& radek : f.readAll().split('\n'))
    if (radek.startsWith("VmHWM:")) return radek.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
  return 0;
}
void vynulujSpickuPameti() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Rows as the peer script makes them: quantity 1–5, prices from 100.50 in steps of 37,
// rates 21, 12 and 0 % in turn.
struct DataFaktur {
  QTemporaryDir slozka;
  db::Pripojeni pripojeni;
  std::map<int, qint64> faktury;  // rows -> invoice id

  DataFaktur() {
    const QString cesta = slozka.filePath(QStringLiteral("Tarvion.mdb"));
    if (!db::ZalozitDatabazi(cesta) || !db::PripojitDatabazi(pripojeni, cesta)) std::abort();
    for (int radku : {20, 1000, kRadku500Stran}) faktury[radku] = zaloz(radku);
  }

  qint64 zaloz(int radku) {
    db::Transakce t(pripojeni);
    const qint64 id = pripojeni.vloz(
        QStringLiteral(
            "INSERT INTO Faktura (Cislo, VariabilniSymbol, Nazev1, UliceCislo, PSC, Mesto, IC, "
            "DIC, "
            "DatumVystaveni, DatumPlneni, DatumSplatnosti, Mena) VALUES ('FA2024' || ?, "
            "'20240001', "
            "'Odběratel a.s.', 'Brněnská 5', '602 00', 'Brno', '87654321', 'CZ87654321', "
            "'2024-03-05', '2024-03-05', '2024-03-19', 'CZK')"),
        {radku});
    const int sazby[] = {21, 12, 0};
    double celkem = 0;
    for (int i = 0; i < radku; ++i) {
      const int q = 1 + i % 5;
      const double p = 100 + (i * 37) % 900 + 0.5;
      const int r = sazby[i % 3];
      const double zaklad = std::round(q * p * 100) / 100;
      const double dph = std::round(zaklad * r) / 100;
      celkem += zaklad + dph;
      pripojeni.proved(
          QStringLiteral("INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, "
                         "PocetMJ, CenaMJ, CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText) "
                         "VALUES (?, ?, ?, 'ks', ?, ?, ?, ?, ?, ?, 0)"),
          {id, QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0')),
           QStringLiteral("Položka číslo %1 — servis a údržba zařízení").arg(i), q, p, zaklad, r,
           dph, zaklad + dph});
    }
    pripojeni.proved(QStringLiteral("UPDATE Faktura SET Castka = ? WHERE Id = ?"),
                     {std::round(celkem), id});
    t.potvrd();
    return id;
  }

  static DataFaktur& instance() {
    static DataFaktur d;
    return d;
  }
};

// The report with the invoice's variables, as the program fills them.
void nactiFakturu(report::Sestava& s, DataFaktur& data, int radku) {
  s.nactiSoubor(QStringLiteral(TARVION_SABLONY_TESTU "/faktura.fr3"));
  s.nastavPripojeni(&data.pripojeni);
  s.vyprazdniPromenne();
  const QList<std::pair<const char*, QString>> promenne = {
      {"IdFaktury", QString::number(data.faktury[radku])},
      {"CisloDokladu", QStringLiteral("FA20240001")},
      {"SestavaNadpis", QStringLiteral("FAKTURA - DAŇOVÝ DOKLAD")},
      {"NazevSubjektu", QStringLiteral("Žluťoučký kůň s.r.o.")},
      {"Ulice", QStringLiteral("Pražská 12")},
      {"PSC", QStringLiteral("110 00")},
      {"Mesto", QStringLiteral("Praha 1")},
      {"ICO", QStringLiteral("12345678")},
      {"DIC", QStringLiteral("CZ12345678")},
      {"QRCode", QStringLiteral("SPD*1.0*ACC:CZ6508000000192000145399*AM:%1*CC:CZK*X-VS:20240001")
                     .arg(radku == 20 ? QStringLiteral("32810.00") : QStringLiteral("1603478.00"))},
  };
  for (const auto& [jmeno, hodnota] : promenne)
    s.pridejPromennou(QString::fromUtf8(jmeno), hodnota);
}

const report::Dokument::MetadataPdf kMetadata{QStringLiteral("Faktura"), QStringLiteral("tester"),
                                              QStringLiteral("Tarvion")};

void BM_FakturaDoPdf(benchmark::State& stav) {
  DataFaktur& data = DataFaktur::instance();
  const int radku = int(stav.range(0));
  report::Sestava s;
  nactiFakturu(s, data, radku);
  const QString pdf = data.slozka.filePath(QStringLiteral("faktura.pdf"));
  int stran = 0;
  double spicka = 0;
  for (auto _ : stav) {
    vynulujSpickuPameti();
    const report::Dokument d = s.priprav();
    d.ulozPdf(pdf, kMetadata);
    stran = d.pocetStran();
    spicka = std::max(spicka, spickaPametiMiB());
  }
  stav.counters["stran"] = stran;
  stav.counters["spickaMiB"] = spicka;
  stav.counters["bajtuNaStranu"] = double(QFileInfo(pdf).size()) / std::max(stran, 1);
}

// The same straight into the file, as the command line saves it: no page is kept.
void BM_FakturaDoPdfProudem(benchmark::State& stav) {
  DataFaktur& data = DataFaktur::instance();
  const int radku = int(stav.range(0));
  report::Sestava s;
  nactiFakturu(s, data, radku);
  const QString pdf = data.slozka.filePath(QStringLiteral("faktura-proudem.pdf"));
  double spicka = 0;
  for (auto _ : stav) {
    vynulujSpickuPameti();
    s.pripravDoPdf(pdf, kMetadata);
    spicka = std::max(spicka, spickaPametiMiB());
  }
  stav.counters["spickaMiB"] = spicka;
  stav.counters["bajtu"] = double(QFileInfo(pdf).size());
}

}  // namespace

BENCHMARK(BM_FakturaDoPdfProudem)
    ->Arg(20)
    ->Arg(1000)
    ->Arg(kRadku500Stran)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FakturaDoPdf)
    ->Arg(20)
    ->Arg(1000)
    ->Arg(kRadku500Stran)
    ->Unit(benchmark::kMillisecond);
