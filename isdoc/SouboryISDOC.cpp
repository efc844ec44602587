#include "isdoc/SouboryISDOC.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "cli/JmenaSouboru.h"
#include "common/UlozeniSouboru.h"
#include "db/Pripojeni.h"
#include "db/Schema.h"
#include "isdoc/CteniFaktur.h"

namespace isdoc {

namespace {

QString nativne(const QString& c) { return QDir::toNativeSeparators(c); }

// What an export killed mid-write left: ours, or the QSaveFile temporary of older versions
// ("a.isdoc.Xy3kQ9"). Six small letters are more likely a user's "a.isdoc.backup": kept.
void uklid(const QString& slozka) {
  static const QRegularExpression stare(
      QStringLiteral("^.+\\.isdoc\\.(?![a-z]{6}$)[A-Za-z0-9]{6}$"));
  UklidNedokoncene(slozka, stare);
}

// Why a file was not saved: a missing folder is named, as a user would look for it.
QString chybaZapisu(const QString& soubor, const QString& duvod) {
  const QFileInfo info(soubor);
  if (!QFileInfo(info.absolutePath()).isDir())
    return QStringLiteral("Soubor „%1“ nelze zapsat: složka „%2“ neexistuje.")
        .arg(nativne(soubor), nativne(info.absolutePath()));
  return duvod;
}

// The documents of a year made on a thread of their own, in the order the invoices are given,
// while this thread reads the next invoices and saves the files: the database stays with this
// thread; a document needs only the invoice as read and the settings, which nobody changes
// meanwhile.
class DokumentyNaPozadi {
 public:
  struct Hotovy {
    Faktura faktura;
    QByteArray dokument;
    QString odmitnuti;         // why it cannot be exported; the document is empty then
    std::exception_ptr chyba;  // any other fault, thrown when the document's turn comes
  };

  explicit DokumentyNaPozadi(const TNastaveni& nastaveni)
      : nastaveni_(nastaveni), vlakno_([this] { pracuj(); }) {}
  ~DokumentyNaPozadi() {
    {
      const std::lock_guard<std::mutex> z(m_);
      konec_ = true;
      zrusit_ = true;
    }
    zmena_.notify_all();
    vlakno_.join();
  }
  DokumentyNaPozadi(const DokumentyNaPozadi&) = delete;
  DokumentyNaPozadi& operator=(const DokumentyNaPozadi&) = delete;

  void pridej(Faktura f) {
    {
      const std::lock_guard<std::mutex> z(m_);
      fronta_.push_back({std::move(f), {}, {}, {}});
    }
    zmena_.notify_all();
  }
  // No invoice will come after those given.
  void konec() {
    {
      const std::lock_guard<std::mutex> z(m_);
      konec_ = true;
    }
    zmena_.notify_all();
  }
  int cekajicich() const {
    const std::lock_guard<std::mutex> z(m_);
    return int(fronta_.size() + hotove_.size()) + rozpracovany_;
  }
  // The next document in order, once made; false when none is left. What the document could
  // not be made for, other than ChybaExportu, is thrown here.
  bool dalsi(Hotovy& h) {
    std::unique_lock<std::mutex> z(m_);
    zmena_.wait(z, [this] {
      return !hotove_.empty() || (konec_ && fronta_.empty() && rozpracovany_ == 0);
    });
    if (hotove_.empty()) return false;
    h = std::move(hotove_.front());
    hotove_.pop_front();
    if (h.chyba) std::rethrow_exception(h.chyba);
    return true;
  }

 private:
  void pracuj() {
    std::unique_lock<std::mutex> z(m_);
    for (;;) {
      zmena_.wait(z, [this] { return !fronta_.empty() || konec_; });
      if (zrusit_ || fronta_.empty()) return;
      Hotovy h = std::move(fronta_.front());
      fronta_.pop_front();
      ++rozpracovany_;
      z.unlock();
      try {
        h.dokument = DokumentISDOC(h.faktura, nastaveni_);
      } catch (const ChybaExportu& c) {
        h.odmitnuti = c.text();
      } catch (...) {
        h.chyba = std::current_exception();
      }
      z.lock();
      --rozpracovany_;
      hotove_.push_back(std::move(h));
      zmena_.notify_all();
    }
  }

  const TNastaveni& nastaveni_;
  mutable std::mutex m_;
  std::condition_variable zmena_;
  std::deque<Hotovy> fronta_;  // read, waiting to be made
  std::deque<Hotovy> hotove_;  // made, waiting to be saved
  int rozpracovany_ = 0;       // taken from fronta_, not yet in hotove_
  bool konec_ = false;
  bool zrusit_ = false;
  std::thread vlakno_;  // last: starts once the rest is ready
};

}  // namespace

void UlozSoubor(const QString& soubor, const QByteArray& obsah) {
  uklid(QFileInfo(soubor).absolutePath());
  QString duvod;
  if (!::UlozSoubor(soubor, obsah, &duvod)) throw ChybaSouboru(chybaZapisu(soubor, duvod));
}

void UlozFakturu(db::Pripojeni& pripojeni, const TNastaveni& nastaveni, int idFaktury,
                 const QString& soubor) {
  const std::optional<Faktura> faktura = NactiFakturu(pripojeni, idFaktury);
  if (!faktura) throw ChybaExportu(QStringLiteral("Faktura nebyla v databázi nalezena."));
  isdoc::UlozSoubor(soubor, DokumentISDOC(*faktura, nastaveni));
}

std::vector<std::pair<int, QString>> JmenaRoku(db::Pripojeni& pripojeni, int rok) {
  std::vector<std::pair<int, QString>> jmena;
  // By Id, as CteniRoku reads them.
  db::Prikaz p(pripojeni,
               "SELECT Id, Cislo FROM Faktura WHERE " + db::kRokCisla + " = ? ORDER BY Id",
               {QString::number(rok)});
  while (p.dalsi())
    jmena.emplace_back(int(p.hodnota(0).toLongLong()), JmenoSouboru(p.hodnota(1).toString()));
  const QStringList rozlisena = cli::RozlisenaJmena(jmena);
  for (size_t i = 0; i < jmena.size(); ++i) jmena[i].second = rozlisena[qsizetype(i)];
  return jmena;
}

VysledekRoku UlozRok(db::Pripojeni& pripojeni, const TNastaveni& nastaveni, int rok,
                     const QString& slozka,
                     const std::function<void(int hotovo, int celkem)>& prubeh) {
  if (!QFileInfo(slozka).isDir())
    throw ChybaSouboru(QStringLiteral("Složka „%1“ neexistuje.").arg(nativne(slozka)));
  uklid(slozka);
  const QDir cil(slozka);
  QHash<int, QString> jmena;
  for (const auto& [id, jmeno] : JmenaRoku(pripojeni, rok)) jmena.insert(id, jmeno);
  CteniRoku cteni(pripojeni, rok);
  cli::UkladaniRoku ukladani(cteni.pocet(), prubeh);
  // A few invoices read ahead, so that the thread making the documents never waits for them.
  constexpr int kNacistPredem = 16;
  DokumentyNaPozadi dokumenty(nastaveni);
  bool cist = true;
  const auto nacti = [&]() {
    while (cist && dokumenty.cekajicich() < kNacistPredem) {
      Faktura f;
      cist = cteni.dalsi(f);
      if (cist)
        dokumenty.pridej(std::move(f));
      else
        dokumenty.konec();
    }
  };
  nacti();
  DokumentyNaPozadi::Hotovy h;
  while (dokumenty.dalsi(h)) {
    nacti();
    // The names were read first; an invoice added since falls back to its own.
    const QString soubor = cil.filePath(jmena.value(h.faktura.id, JmenoSouboru(h.faktura.cislo)));
    const bool dal = ukladani.dalsi([&](DavkaSouboru& davka) {
      if (!h.odmitnuti.isEmpty()) return cli::Ulozeni::odmitnut(h.odmitnuti);
      // The file goes in place with the others of its batch, synced together.
      if (!davka.pridej(soubor, h.dokument))
        // A full disk or a folder gone would fail every invoice after it the same way.
        return cli::Ulozeni::zastaven(chybaZapisu(soubor, davka.duvod()));
      return cli::Ulozeni::ulozen();
    });
    if (!dal) break;
  }
  return ukladani.vysledek();
}

}  // namespace isdoc
