#include "db/Pripojeni.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "db/PostgresUloziste.h"
#include "db/Schema.h"
#include "db/SloupceFaktury.h"
#include "db/SqliteUloziste.h"

namespace db {

namespace {

// A file or folder marked read-only is taken at its word, even by a user (root) whom the
// system would let write; the engine itself falls back to reading only when it must.
bool lzeZapisovat(const QFileInfo& soubor) {
  constexpr QFile::Permissions zapis = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  const QFileInfo slozka(soubor.absolutePath());
  return soubor.isWritable() && (soubor.permissions() & zapis) && slozka.isWritable() &&
         (slozka.permissions() & zapis);
}

}  // namespace

Prikaz::Prikaz(Pripojeni& pripojeni, const QString& sqlJet, const QVariantList& parametry) {
  Spojeni& spojeni = pripojeni.spojeni();
  kurzor_ = spojeni.priprav(spojeni.dialekt().preloz(sqlJet), parametry);
}

Pripojeni::Pripojeni() = default;

Pripojeni::~Pripojeni() { zavri(); }

bool Pripojeni::otevri(const QString& cesta) {
  zavri();
  duvod_.clear();
  zaneprazdnena_ = false;
  vadilaVerze_ = false;
  const QFileInfo info(cesta);
  if (!info.isFile()) {
    duvod_ = info.exists() ? QStringLiteral("Na místě databáze není obyčejný soubor.")
                           : QStringLiteral("Soubor databáze neexistuje.");
    return false;
  }
  if (!info.isReadable()) {
    duvod_ = QStringLiteral("Chybí oprávnění ke čtení souboru databáze.");
    return false;
  }
  return prijmi([&] {
    return sqlite::Otevri(cesta,
                          lzeZapisovat(info) ? sqlite::Rezim::Zapis : sqlite::Rezim::Cteni);
  });
}

bool Pripojeni::otevriServer(const QString& adresa) {
  zavri();
  duvod_.clear();
  zaneprazdnena_ = false;
  vadilaVerze_ = false;
  QString chybaCteni;
  const bool prijato = prijmi([&] { return postgres::Pripoj(adresa); }, &chybaCteni);
  // A server's database that cannot be read (a missing right) is not called foreign.
  if (!prijato && duvod_ == QStringLiteral("Soubor není databází programu Tarvion."))
    duvod_ = chybaCteni.isEmpty()
                 ? QStringLiteral("Databáze na serveru není databází programu Tarvion.")
                 : chybaCteni;
  return prijato;
}

bool Pripojeni::prijmi(const std::function<std::unique_ptr<Spojeni>()>& otevri,
                       QString* chybaCteni) {
  std::unique_ptr<Spojeni> spojeni;
  bool nase = false;
  int userVersion = 0;
  try {
    spojeni = otevri();
    userVersion = spojeni->verzeSchematu();
    // Ours when it has every column its version had; columns added by a later version (or by
    // hand) do not make it foreign.
    const int verze = std::min(VerzeZUserVersion(userVersion), kVerzeSchematu);
    nase = true;
    for (const QString& tabulka : {QStringLiteral("Faktura"), QStringLiteral("Polozky")}) {
      const QStringList sloupce = spojeni->sloupceTabulky(tabulka);
      nase = nase && !sloupce.isEmpty() && ChybejiciSloupce(tabulka, sloupce, verze).isEmpty();
    }
  } catch (const ChybaDatabaze& chyba) {
    // A lock held beyond the wait says nothing about the file: it is busy, not foreign.
    zaneprazdnena_ = chyba.druh() == DruhChyby::Zaneprazdnena;
    if (zaneprazdnena_ || !spojeni) duvod_ = chyba.text();
    if (chybaCteni) *chybaCteni = chyba.text();
    nase = false;
  }
  if (!nase) {
    if (duvod_.isEmpty()) duvod_ = QStringLiteral("Soubor není databází programu Tarvion.");
    return false;
  }
  if (userVersion > kVerzeSchematu) {
    duvod_ = QStringLiteral(
                 "Databázi vytvořila novější verze programu Tarvion (verze %1). Tato verze "
                 "programu zná databázi nejvýš verze %2; databáze zůstala beze změny. "
                 "Nainstalujte novější verzi programu.")
                 .arg(userVersion)
                 .arg(kVerzeSchematu);
    vadilaVerze_ = true;
    return false;
  }
  spojeni_ = std::move(spojeni);
  return true;
}

Spojeni& Pripojeni::spojeni() const {
  if (!spojeni_) throw ChybaDatabaze("Databáze není připojena.");
  return *spojeni_;
}

int Pripojeni::verze() const {
  if (!spojeni_) return 0;
  return VerzeZUserVersion(spojeni_->verzeSchematu());
}

void Pripojeni::odmitniVerzi(const QString& duvod) {
  zavri();
  duvod_ = duvod;
  vadilaVerze_ = true;
}

bool Pripojeni::jenProCteni() const { return spojeni_ && spojeni_->jenProCteni(); }

void Pripojeni::zavri() {
  spojeni_.reset();
  hloubkaTransakci_ = 0;
}

void Pripojeni::proved(const QString& sqlJet, const QVariantList& parametry) {
  Prikaz p(*this, sqlJet, parametry);
  while (p.dalsi()) {
  }
}

qint64 Pripojeni::vloz(const QString& sqlJet, const QVariantList& parametry) {
  QString sql = sqlJet.trimmed();
  while (sql.endsWith(u';')) sql = sql.chopped(1).trimmed();
  Prikaz p(*this, sql + " RETURNING Id", parametry);
  if (!p.dalsi()) throw ChybaDatabaze("Databáze nevrátila Id vloženého řádku.");
  const qint64 id = p.hodnota(0).toLongLong();
  while (p.dalsi()) {
  }
  return id;
}

Transakce::Transakce(Pripojeni& pripojeni) : pripojeni_(pripojeni) {
  Spojeni& spojeni = pripojeni_.spojeni();
  uroven_ = pripojeni_.hloubkaTransakci_ + 1;
  if (uroven_ == 1)
    spojeni.zacniTransakci();
  else
    spojeni.provedSkript(QStringLiteral("SAVEPOINT tarvion_%1").arg(uroven_));
  pripojeni_.hloubkaTransakci_ = uroven_;
}

Transakce::~Transakce() {
  if (!otevrena_) return;
  pripojeni_.hloubkaTransakci_ = uroven_ - 1;
  try {
    if (uroven_ == 1) {
      pripojeni_.spojeni().vratTransakci();
    } else {
      const QString bod = QStringLiteral("tarvion_%1").arg(uroven_);
      pripojeni_.spojeni().provedSkript("ROLLBACK TO SAVEPOINT " + bod + "; RELEASE SAVEPOINT " +
                                        bod);
    }
  } catch (const ChybaDatabaze&) {
    // The engine already rolled back on its own (e.g. a full disk, a lost connection);
    // nothing is left to undo.
  }
}

void Transakce::potvrd() {
  if (uroven_ == 1)
    pripojeni_.spojeni().potvrdTransakci();
  else
    pripojeni_.spojeni().provedSkript(QStringLiteral("RELEASE SAVEPOINT tarvion_%1").arg(uroven_));
  otevrena_ = false;
  pripojeni_.hloubkaTransakci_ = uroven_ - 1;
}

}  // namespace db
