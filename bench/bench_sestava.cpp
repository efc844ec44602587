// The report engine against the peer baseline /work/shared/bench/reportlab_invoice.py: the
// same invoice (parties, dates, item table, VAT summary per rate, total, payment QR, page
// numbers) from the template tests/sablony/faktura.fr3 and database rows, prepared and
// written as a PDF. Goal: a third of ReportLab's time or less for 20 and for 1,000 rows.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <map>

#include "db/Databaze.h"
#include "db/Pripojeni.h"
#include "report/Sestava.h"

namespace {

// Rows as the peer script makes them: quantity 1–5, prices from 100.50 in steps of 37,
// rates 21, 12 and 0 % in turn.
struct DataFaktur {
  QTemporaryDir slozka;
  db::Pripojeni pripojeni;
  std::map<int, qint64> faktury;  // rows -> invoice id

  DataFaktur() {
    const QString cesta = slozka.filePath(QStringLiteral("Tarvion.mdb"));
    if (!db::ZalozitDatabazi(cesta) || !db::PripojitDatabazi(pripojeni, cesta)) std::abort();
    for (int radku : {20, 1000}) faktury[radku] = zaloz(radku);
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

void BM_FakturaDoPdf(benchmark::State& stav) {
  DataFaktur& data = DataFaktur::instance();
  const int radku = int(stav.range(0));
  report::Sestava s;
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
  const QString pdf = data.slozka.filePath(QStringLiteral("faktura.pdf"));
  int stran = 0;
  for (auto _ : stav) {
    const report::Dokument d = s.priprav();
    d.ulozPdf(pdf,
              {QStringLiteral("Faktura"), QStringLiteral("tester"), QStringLiteral("Tarvion")});
    stran = d.pocetStran();
  }
  stav.counters["stran"] = stran;
}

}  // namespace

BENCHMARK(BM_FakturaDoPdf)->Arg(20)->Arg(1000)->Unit(benchmark::kMillisecond);
