#include "tiskmod/ExportySestavy.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "common/Chyba.h"
#include "common/Modul.h"
#include "common/Pomocne.h"
#include "common/UlozeniSouboru.h"
#include "report/Strana.h"

namespace {

struct Bunka {
  double horni, levy;
  QString text;
};

void zapisCely(const QString& soubor, const QByteArray& obsah) {
  QString duvod;
  if (!UlozSoubor(soubor, obsah, &duvod)) throw Chyba(duvod);
}

// Left edges closer than this are one column of a table.
constexpr double kToleranceSloupceMm = 0.5;

bool stejnySloupec(double a, double b) { return std::fabs(a - b) <= kToleranceSloupceMm; }

// How many left edges two rows have in common.
int spolecnychSloupcu(const std::vector<double>& a, const std::vector<double>& b) {
  int n = 0;
  for (double x : a)
    if (std::any_of(b.begin(), b.end(), [x](double y) { return stejnySloupec(x, y); })) ++n;
  return n;
}

// The workbook is written by a module of its own (tiskmod/SesitXlsx.cpp): its library and the
// ones it brings (zip, OpenSSL) are loaded only by an export, not at every start.
using ZapisXlsx = void (*)(const std::vector<QStringList>&, const QString&,
                           const VlastnostiSesitu&);
const char kZnacka = 0;

}  // namespace

std::vector<QStringList> TabulkaTextu(const report::Dokument& dokument) {
  std::vector<QStringList> tabulka;
  std::vector<Bunka> bunky;
  for (int s = 0; s < dokument.pocetStran(); ++s) {
    bunky.clear();
    for (const report::Prvek& p : dokument.strana(s).prvky) {
      if (p.druh != report::Prvek::Druh::Text || !p.text) continue;
      const QString text = BezRidicichZnaku(p.text->obsah).trimmed();
      if (!text.isEmpty()) bunky.push_back({p.r.top(), p.r.left(), text});
    }
    std::stable_sort(bunky.begin(), bunky.end(), [](const Bunka& a, const Bunka& b) {
      return a.horni != b.horni ? a.horni < b.horni : a.levy < b.levy;
    });
    // The page's rows, each its cells ordered by their left edge.
    std::vector<std::vector<Bunka>> radky;
    size_t zacatek = 0;
    while (zacatek < bunky.size()) {
      size_t konec = zacatek + 1;
      while (konec < bunky.size() && bunky[konec].horni <= bunky[zacatek].horni + kToleranceRadkuMm)
        ++konec;
      std::vector<Bunka> radek(bunky.begin() + zacatek, bunky.begin() + konec);
      std::stable_sort(radek.begin(), radek.end(),
                       [](const Bunka& a, const Bunka& b) { return a.levy < b.levy; });
      radky.push_back(std::move(radek));
      zacatek = konec;
    }
    // Rows sharing two left edges belong to one table (directly or through another row). An
    // empty text prints nothing, so its cell is put back wherever the table has a column.
    std::vector<std::vector<double>> okraje(radky.size());
    for (size_t r = 0; r < radky.size(); ++r)
      for (const Bunka& b : radky[r]) okraje[r].push_back(b.levy);
    std::vector<size_t> skupina(radky.size());
    for (size_t r = 0; r < radky.size(); ++r) skupina[r] = r;
    std::function<size_t(size_t)> koren = [&](size_t r) {
      return skupina[r] == r ? r : skupina[r] = koren(skupina[r]);
    };
    for (size_t a = 0; a < radky.size(); ++a)
      for (size_t b = a + 1; b < radky.size(); ++b)
        if (spolecnychSloupcu(okraje[a], okraje[b]) >= 2) skupina[koren(b)] = koren(a);
    std::map<size_t, std::vector<double>> sloupce;  // by table
    for (size_t r = 0; r < radky.size(); ++r) {
      std::vector<double>& s = sloupce[koren(r)];
      s.insert(s.end(), okraje[r].begin(), okraje[r].end());
    }
    for (auto& [k, s] : sloupce) {
      std::sort(s.begin(), s.end());
      std::vector<double> sloucene;
      for (double x : s)
        if (sloucene.empty() || !stejnySloupec(sloucene.back(), x)) sloucene.push_back(x);
      s = std::move(sloucene);
    }
    for (size_t r = 0; r < radky.size(); ++r) {
      QStringList radek;
      size_t i = 0;
      for (double sloupec : sloupce[koren(r)]) {
        const size_t pred = i;
        while (i < radky[r].size() && radky[r][i].levy <= sloupec + kToleranceSloupceMm)
          radek << radky[r][i++].text;
        if (i == pred) radek << QString();
      }
      while (i < radky[r].size()) radek << radky[r][i++].text;
      tabulka.push_back(std::move(radek));
    }
  }
  return tabulka;
}

bool VypadaJakoVzorec(const QString& bunka) {
  if (bunka.isEmpty()) return false;
  const QChar c = bunka[0];
  if (c != u'=' && c != u'+' && c != u'-' && c != u'@') return false;
  double hodnota = 0;
  int desetinnych = 0;
  return !CeskeCislo(bunka, hodnota, desetinnych);
}

void UlozCsv(const std::vector<QStringList>& tabulka, const QString& soubor) {
  QString text;
  for (const QStringList& radek : tabulka) {
    for (qsizetype i = 0; i < radek.size(); ++i) {
      if (i) text += u';';
      QString bunka = radek[i];
      // An apostrophe in front makes a spreadsheet show the cell as text, never run it.
      const bool vzorec = VypadaJakoVzorec(bunka);
      if (vzorec) bunka.prepend(u'\'');
      if (vzorec || bunka.contains(u';') || bunka.contains(u'"'))
        bunka = u'"' + bunka.replace(u'"', QLatin1String("\"\"")) + u'"';
      text += bunka;
    }
    text += QLatin1String("\r\n");
  }
  zapisCely(soubor, "\xEF\xBB\xBF" + text.toUtf8());
}

void UlozText(const std::vector<QStringList>& tabulka, const QString& soubor) {
  QString text;
  for (const QStringList& radek : tabulka) text += radek.join(u'\t') + u'\n';
  zapisCely(soubor, text.toUtf8());
}

bool CeskeCislo(const QString& text, double& hodnota, int& desetinnych) {
  QString cislice;
  qsizetype i = 0;
  if (text.startsWith(u'-')) {
    cislice += u'-';
    i = 1;
  }
  // Whole part: digits, grouped by three with a (non-breaking) blank or not grouped at all.
  const qsizetype zacatekCelych = i;
  int vSkupine = 0, skupin = 0;
  bool seskupeno = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isDigit() && c.unicode() < 128) {
      cislice += c;
      ++vSkupine;
    } else if ((c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F)) && vSkupine > 0 &&
               (skupin == 0 ? vSkupine <= 3 : vSkupine == 3)) {
      seskupeno = true;
      ++skupin;
      vSkupine = 0;
    } else {
      break;
    }
  }
  const qsizetype celych = cislice.size() - (cislice.startsWith(u'-') ? 1 : 0);
  if (celych == 0 || (seskupeno && vSkupine != 3)) return false;
  if (text[zacatekCelych] == u'0' && celych > 1) return false;
  desetinnych = 0;
  if (i < text.size() && text[i] == u',') {
    cislice += u'.';
    for (++i; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
      cislice += text[i];
      ++desetinnych;
    }
    if (desetinnych == 0) return false;
  }
  if (i != text.size() || celych + desetinnych > 15) return false;
  bool ok = false;
  hodnota = cislice.toDouble(&ok);
  return ok;
}

void UlozXlsx(const std::vector<QStringList>& tabulka, const QString& soubor,
              const VlastnostiSesitu& vlastnosti) {
  // A failed load is tried again by the next export.
  static const ZapisXlsx zapis = [] {
    QString duvod;
    void* vstup = VstupModulu("libtarvion_xlsx.so", "tarvion_uloz_xlsx", &kZnacka, &duvod);
    if (!vstup)
      throw Chyba(QString("Program nemůže načíst svou knihovnu pro sešity XLSX (%1). "
                          "Přeinstalujte program.")
                      .arg(duvod));
    return reinterpret_cast<ZapisXlsx>(vstup);
  }();
  zapis(tabulka, soubor, vlastnosti);
}
