// Reading bank statements: a GPC file of about 10 MB (75,000 movement lines, code page 1250,
// CR LF) and a camt.053 document of 20,000 entries. Reports bytes and movements per second.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "banka/Vypis.h"
#include "common/Cp1250.h"

namespace {

const QByteArray& VelkeGpc() {
  static const QByteArray data = [] {
    QByteArray d = doCp1250(QStringLiteral("074"
                                           "0000190000123457"
                                           "Velký výpis         "
                                           "140324"
                                           "00000000100000+"
                                           "00000000100000+"
                                           "00000000000000+"
                                           "00000000000000+"
                                           "042"
                                           "150324"
                                           "              ")) +
                   "\r\n";
    for (int i = 1; i <= 75000; ++i) {
      const QString r = QStringLiteral(
                            "075"
                            "0000190000123457"
                            "0000001234567890") +
                        QString::number(i).rightJustified(13, u'0') +
                        QString::number(100 + i).rightJustified(12, u'0') + (i % 3 ? u'2' : u'1') +
                        QString::number(i).rightJustified(10, u'0') +
                        QStringLiteral(
                            "0008000308"
                            "0000000000"
                            "150324") +
                        QString::fromUtf8("Platba č. ") +
                        QString::number(i).leftJustified(10, u' ') +
                        QStringLiteral(
                            "00203"
                            "150324");
      d += doCp1250(r) + "\r\n";
    }
    return d;
  }();
  return data;
}

const QByteArray& VelkyCamt() {
  static const QByteArray data = [] {
    QString d = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><BkToCstmrStmt>"
        "<GrpHdr><MsgId>1</MsgId><CreDtTm>2024-03-31T22:00:00</CreDtTm></GrpHdr><Stmt>"
        "<Id>S1</Id><Acct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></Acct>\n");
    for (int i = 1; i <= 20000; ++i)
      d += QStringLiteral(
               "<Ntry><Amt Ccy=\"CZK\">%1.50</Amt><CdtDbtInd>%2</CdtDbtInd><Sts><Cd>BOOK</Cd>"
               "</Sts><ValDt><Dt>2024-03-15</Dt></ValDt><AcctSvcrRef>R%3</AcctSvcrRef>"
               "<NtryDtls><TxDtls><Refs><EndToEndId>VS%3/SS1/KS0308</EndToEndId></Refs>"
               "<RltdPties><Dbtr><Pty><Nm>Plátce %3</Nm></Pty></Dbtr><DbtrAcct><Id><IBAN>"
               "CZ5801000000350000000002</IBAN></Id></DbtrAcct></RltdPties><RmtInf><Ustrd>"
               "Faktura %3</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>\n")
               .arg(100 + i)
               .arg(i % 3 ? QStringLiteral("CRDT") : QStringLiteral("DBIT"))
               .arg(i);
    d += QStringLiteral("</Stmt></BkToCstmrStmt></Document>\n");
    return d.toUtf8();
  }();
  return data;
}

void Precti(benchmark::State& stav, const QByteArray& data, size_t pohybu) {
  for (auto _ : stav) {
    const banka::Vypis v = banka::PrectiVypis(data);
    if (v.pohyby.size() != pohybu) {
      stav.SkipWithError("the statement read otherwise");
      break;
    }
    benchmark::DoNotOptimize(v.pohyby.data());
  }
  stav.SetBytesProcessed(int64_t(stav.iterations()) * data.size());
  stav.counters["pohybů/s"] =
      benchmark::Counter(double(pohybu) * double(stav.iterations()), benchmark::Counter::kIsRate);
}

void BM_VypisGpc10MB(benchmark::State& stav) { Precti(stav, VelkeGpc(), 75000); }
void BM_VypisCamt20000(benchmark::State& stav) { Precti(stav, VelkyCamt(), 20000); }

}  // namespace

BENCHMARK(BM_VypisGpc10MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VypisCamt20000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
