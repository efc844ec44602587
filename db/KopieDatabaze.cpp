#include "db/KopieDatabaze.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "common/Castka.h"
#include "db/SloupceFaktury.h"

namespace db {

namespace {

// Rows of one INSERT: a round trip per 200 rows instead of per row, and far below the
// server's limit of 65535 parameters (26 columns of Faktura).
constexpr int kRadkuDavky = 200;

struct Tabulka {
  QString jmeno;
  const char* cehoPocet;  // "faktur": the figure's name in a message
  const char* obsahuje;   // "faktury": what a server that is not empty holds
  QStringList sloupce;    // the columns copied, in the source's spelling
  QStringList penize;     // the money columns among them
  bool veZdroji = true;   // a read-only file of an older version may lack the table
  bool naServeru = true;
};

// The columns of the table the source file has: a read-only file of an older version may
// lack the newer ones, which then stay empty on the server.
Tabulka tabulkaFaktur(const QString& jmeno, const char* cehoPocet, const char* obsahuje,
                      Spojeni& zdroj) {
  Tabulka t{jmeno, cehoPocet, obsahuje, {}, {}, true, true};
  const QStringList mistni = zdroj.sloupceTabulky(jmeno);
  for (const Sloupec& sloupec : SloupceTabulky(jmeno)) {
    if (!mistni.contains(sloupec.nazev(), Qt::CaseInsensitive)) continue;
    t.sloupce << sloupec.nazev();
    if (sloupec.typ == TypSloupce::Penize) t.penize << sloupec.nazev();
  }
  return t;
}

// A table of bank statements has no column table: its columns are the source file's as the
// engine names them; the money columns are those db/databaze.sql declares CURRENCY.
Tabulka tabulkaVypisu(const QString& jmeno, const char* cehoPocet, const char* obsahuje,
                      Spojeni& zdroj, Spojeni& server) {
  static const QStringList kPenize{QStringLiteral("Castka"), QStringLiteral("Rozdil")};
  Tabulka t{jmeno, cehoPocet, obsahuje, zdroj.sloupceTabulky(jmeno), {}, true, true};
  for (const QString& s : t.sloupce)
    if (kPenize.contains(s, Qt::CaseInsensitive)) t.penize << s;
  t.veZdroji = !t.sloupce.isEmpty();
  t.naServeru = !server.sloupceTabulky(jmeno).isEmpty();
  return t;
}

QString textDesetitisicin(qint64 n) {
  const qint64 a = std::llabs(n);
  return (n < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 10000) + QLatin1Char('.') +
         QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
}

// Money goes as its exact ten-thousandths ("12.3456"), not as the double's 17 digits the
// server would have to round.
QVariant hodnotaProServer(bool jsouPenize, const QVariant& v) {
  if (!jsouPenize || v.typeId() != QMetaType::Double) return v;
  const std::optional<Castka> c = Castka::zHodnoty(v.toDouble());
  return c ? QVariant(textDesetitisicin(c->desetitisiciny())) : v;
}

// What both sides must agree on: the count of rows and each money column's sum in whole
// ten-thousandths (exact on either engine, as KnihaFaktur::SoucetPolozek sums).
struct Soucty {
  QStringList nazvy;
  std::vector<qint64> hodnoty;
  std::vector<bool> jsouPenize;
};

Soucty soucty(Pripojeni& p, const Tabulka& t, bool maTabulku) {
  Soucty s;
  QStringList vyrazy{QStringLiteral("Count(*)")};
  s.nazvy << QStringLiteral("počet %1").arg(QString::fromUtf8(t.cehoPocet));
  s.jsouPenize.push_back(false);
  for (const QString& sloupec : t.penize) {
    vyrazy << QStringLiteral("Sum(CAST(round(%1 * 10000) AS INTEGER))").arg(sloupec);
    s.nazvy << QStringLiteral("součet sloupce %1.%2").arg(t.jmeno, sloupec);
    s.jsouPenize.push_back(true);
  }
  // A source without the table has none of its rows.
  if (!maTabulku) {
    s.hodnoty.assign(size_t(vyrazy.size()), 0);
    return s;
  }
  Prikaz dotaz(p, "SELECT " + vyrazy.join(QLatin1String(", ")) + " FROM " + t.jmeno, {});
  const bool radek = dotaz.dalsi();
  for (int i = 0; i < vyrazy.size(); ++i)
    s.hodnoty.push_back(radek ? dotaz.hodnota(i).toLongLong() : 0);
  return s;
}

QString textSouctu(const Soucty& s, size_t i) {
  return s.jsouPenize[i] ? Castka::zDesetitisicin(s.hodnoty[i]).text()
                         : QString::number(s.hodnoty[i]);
}

qint64 pocetRadku(Pripojeni& p, const QString& tabulka) {
  Prikaz dotaz(p, "SELECT Count(*) FROM " + tabulka, {});
  return dotaz.dalsi() ? dotaz.hodnota(0).toLongLong() : 0;
}

// Every row of the table in batches of one prepared multi-row INSERT, reused; the last,
// shorter batch has its own.
void zkopirujTabulku(Pripojeni& zdroj, Pripojeni& server, const Tabulka& t, qint64& hotovo,
                     qint64 celkem,
                     const std::function<void(qint64 hotovo, qint64 celkem)>& prubeh) {
  const int sloupcu = int(t.sloupce.size());
  const QString radek = QLatin1Char('(') +
                        QStringList(sloupcu, QStringLiteral("?")).join(QLatin1String(", ")) +
                        QLatin1Char(')');
  const QString seznam = t.sloupce.join(QLatin1String(", "));
  std::vector<bool> jsouPenize;
  for (const QString& s : t.sloupce) jsouPenize.push_back(t.penize.contains(s));
  const auto vlozeni = [&](int radku) {
    return "INSERT INTO " + t.jmeno + " (" + seznam + ") VALUES " +
           QStringList(radku, radek).join(QLatin1String(", "));
  };
  std::unique_ptr<Prikaz> plna;
  QVariantList davka;
  davka.reserve(sloupcu * kRadkuDavky);
  int vDavce = 0;
  const auto odeslano = [&] {
    hotovo += vDavce;
    davka.clear();
    vDavce = 0;
    if (prubeh) prubeh(hotovo, celkem);
  };
  Prikaz cteni(zdroj, "SELECT " + seznam + " FROM " + t.jmeno + " ORDER BY Id", {});
  while (cteni.dalsi()) {
    for (int i = 0; i < sloupcu; ++i)
      davka << hodnotaProServer(jsouPenize[size_t(i)], cteni.hodnota(i));
    if (++vDavce < kRadkuDavky) continue;
    if (!plna) plna = std::make_unique<Prikaz>(server, vlozeni(kRadkuDavky), QVariantList{});
    plna->znovu(davka);
    plna->dalsi();
    odeslano();
  }
  if (vDavce == 0) return;
  Prikaz zbytek(server, vlozeni(vDavce), davka);
  zbytek.dalsi();
  odeslano();
}

}  // namespace

QString ZkopirujNaServer(Pripojeni& zdroj, Pripojeni& server, PoctyKopie& pocty,
                         const std::function<void(qint64 hotovo, qint64 celkem)>& prubeh) {
  const QString nicNezmeneno = QStringLiteral(" Databáze na serveru zůstala beze změny.");
  try {
    std::vector<Tabulka> tabulky{
        tabulkaFaktur(QStringLiteral("Faktura"), "faktur", "faktury", zdroj.spojeni()),
        tabulkaFaktur(QStringLiteral("Polozky"), "položek", "položky", zdroj.spojeni()),
        // Imported statements: without them the server would take the same statement for
        // new, and the payments would lose where they came from.
        tabulkaVypisu(QStringLiteral("Vypisy"), "výpisů", "výpisy", zdroj.spojeni(),
                      server.spojeni()),
        tabulkaVypisu(QStringLiteral("Pohyby"), "pohybů", "pohyby", zdroj.spojeni(),
                      server.spojeni())};
    // A table neither side has (an older file to an older server) has nothing to copy.
    tabulky.erase(std::remove_if(tabulky.begin(), tabulky.end(),
                                 [](const Tabulka& t) { return !t.veZdroji && !t.naServeru; }),
                  tabulky.end());
    for (const Tabulka& t : tabulky) {
      const QStringList naServeru = server.spojeni().sloupceTabulky(t.jmeno);
      QStringList chybi;
      for (const QString& s : t.sloupce)
        if (!naServeru.contains(s, Qt::CaseInsensitive)) chybi << s;
      if (!chybi.isEmpty())
        return QStringLiteral(
                   "Tabulce %1 v databázi na serveru chybí sloupce %2, které má "
                   "místní databáze.")
                   .arg(t.jmeno, chybi.join(QLatin1String(", "))) +
               nicNezmeneno;
    }
    std::vector<Soucty> mistni;
    qint64 celkem = 0;
    for (const Tabulka& t : tabulky) {
      mistni.push_back(soucty(zdroj, t, t.veZdroji));
      celkem += mistni.back().hodnoty[0];
    }

    Transakce transakce(server);
    // Nobody else writes invoices or imports statements until the copy is committed or
    // rolled back; a writer that holds them longer than the lock timeout makes it fail as
    // busy.
    QStringList zamknout;
    for (const Tabulka& t : tabulky) zamknout << t.jmeno;
    server.spojeni().provedSkript("LOCK TABLE " + zamknout.join(QLatin1String(", ")) +
                                  " IN EXCLUSIVE MODE");
    for (const Tabulka& t : tabulky) {
      const qint64 uz = pocetRadku(server, t.jmeno);
      if (uz > 0)
        return QStringLiteral(
                   "Databáze na serveru už obsahuje %1 (%2); kopírovat lze jen do "
                   "prázdné.")
                   .arg(QString::fromUtf8(t.obsahuje))
                   .arg(uz) +
               nicNezmeneno;
    }

    qint64 hotovo = 0;
    for (const Tabulka& t : tabulky)
      if (t.veZdroji) zkopirujTabulku(zdroj, server, t, hotovo, celkem, prubeh);
    // A generated Id must not hit a copied one: the identity continues after the largest.
    for (const Tabulka& t : tabulky)
      server.spojeni().provedSkript(
          QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'id'), "
                         "COALESCE(Max(Id), 0) + 1, false) FROM %1")
              .arg(t.jmeno.toLower()));

    for (size_t k = 0; k < tabulky.size(); ++k) {
      const Soucty naServeru = soucty(server, tabulky[k], true);
      for (size_t i = 0; i < naServeru.hodnoty.size(); ++i) {
        if (naServeru.hodnoty[i] == mistni[k].hodnoty[i]) continue;
        return QStringLiteral(
                   "Kopie na serveru nesouhlasí: %1 je v místní databázi %2, na "
                   "serveru %3.")
                   .arg(naServeru.nazvy[int(i)], textSouctu(mistni[k], i),
                        textSouctu(naServeru, i)) +
               nicNezmeneno;
      }
    }
    transakce.potvrd();
    pocty = {};
    for (size_t k = 0; k < tabulky.size(); ++k) {
      const qint64 n = mistni[k].hodnoty[0];
      const QString& j = tabulky[k].jmeno;
      (j == QLatin1String("Faktura")   ? pocty.faktur
       : j == QLatin1String("Polozky") ? pocty.polozek
       : j == QLatin1String("Vypisy")  ? pocty.vypisu
                                       : pocty.pohybu) = n;
    }
    return {};
  } catch (const ChybaDatabaze& chyba) {
    return QStringLiteral("Kopírování se nezdařilo: %1").arg(chyba.text()) + nicNezmeneno;
  }
}

}  // namespace db
