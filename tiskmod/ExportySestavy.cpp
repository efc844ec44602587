#include "tiskmod/ExportySestavy.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <map>

#include "common/Chyba.h"
#include "common/Pomocne.h"
#include "report/Strana.h"

namespace {

struct Bunka {
  double horni, levy;
  QString text;
};

void zapisAtomicky(const QString& soubor, const QByteArray& obsah) {
  QSaveFile f(soubor);
  if (!f.open(QIODevice::WriteOnly) || f.write(obsah) != obsah.size() || !f.commit())
    throw Chyba("Soubor „" + QDir::toNativeSeparators(soubor) +
                "“ se nepodařilo zapsat: " + f.errorString());
}

// Spreadsheet limits (rows, columns, characters in a cell).
constexpr size_t kNejviceRadku = 1048576;
constexpr int kNejviceSloupcu = 16384;
constexpr int kNejviceZnaku = 32767;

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
    size_t zacatek = 0;
    while (zacatek < bunky.size()) {
      size_t konec = zacatek + 1;
      while (konec < bunky.size() && bunky[konec].horni <= bunky[zacatek].horni + kToleranceRadkuMm)
        ++konec;
      std::stable_sort(bunky.begin() + zacatek, bunky.begin() + konec,
                       [](const Bunka& a, const Bunka& b) { return a.levy < b.levy; });
      QStringList radek;
      for (size_t i = zacatek; i < konec; ++i) radek << bunky[i].text;
      tabulka.push_back(std::move(radek));
      zacatek = konec;
    }
  }
  return tabulka;
}

void UlozCsv(const std::vector<QStringList>& tabulka, const QString& soubor) {
  QString text;
  for (const QStringList& radek : tabulka) {
    for (qsizetype i = 0; i < radek.size(); ++i) {
      if (i) text += u';';
      QString bunka = radek[i];
      if (bunka.contains(u';') || bunka.contains(u'"'))
        bunka = u'"' + bunka.replace(u'"', QLatin1String("\"\"")) + u'"';
      text += bunka;
    }
    text += QLatin1String("\r\n");
  }
  zapisAtomicky(soubor, "\xEF\xBB\xBF" + text.toUtf8());
}

void UlozText(const std::vector<QStringList>& tabulka, const QString& soubor) {
  QString text;
  for (const QStringList& radek : tabulka) text += radek.join(u'\t') + u'\n';
  zapisAtomicky(soubor, text.toUtf8());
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
  if (tabulka.size() > kNejviceRadku)
    throw Chyba(QString("Sestava má %1 řádků, do sešitu XLSX se jich vejde nejvýš %2.")
                    .arg(tabulka.size())
                    .arg(kNejviceRadku));
  // Written beside the target and moved over it once complete.
  QTemporaryFile docasny(QFileInfo(soubor).absoluteDir().filePath(".tarvion-XXXXXX.xlsx"));
  if (!docasny.open())
    throw Chyba("Soubor „" + QDir::toNativeSeparators(soubor) +
                "“ se nepodařilo zapsat: " + docasny.errorString());
  docasny.close();
  const QByteArray cesta = QFile::encodeName(docasny.fileName());
  lxw_workbook* sesit = workbook_new(cesta.constData());
  if (!sesit) throw Chyba("Sešit XLSX „" + QDir::toNativeSeparators(soubor) + "“ nelze založit.");
  const QByteArray titulek = vlastnosti.titulek.toUtf8(), autor = vlastnosti.autor.toUtf8();
  lxw_doc_properties udaje{};
  udaje.title = const_cast<char*>(titulek.constData());
  udaje.author = const_cast<char*>(autor.constData());
  workbook_set_properties(sesit, &udaje);
  lxw_worksheet* list = workbook_add_worksheet(sesit, "Sestava");
  std::map<int, lxw_format*> formaty;  // by decimals
  auto format = [&](int desetinnych) {
    lxw_format*& f = formaty[desetinnych];
    if (!f) {
      f = workbook_add_format(sesit);
      const QByteArray vzor =
          desetinnych ? "#,##0." + QByteArray(desetinnych, '0') : QByteArray("#,##0");
      format_set_num_format(f, vzor.constData());
    }
    return f;
  };
  lxw_error chyba = LXW_NO_ERROR;
  for (size_t r = 0; r < tabulka.size() && chyba == LXW_NO_ERROR; ++r) {
    const QStringList& radek = tabulka[r];
    for (int s = 0; s < int(radek.size()) && s < kNejviceSloupcu && chyba == LXW_NO_ERROR; ++s) {
      double hodnota = 0;
      int desetinnych = 0;
      if (CeskeCislo(radek[s], hodnota, desetinnych)) {
        chyba = worksheet_write_number(list, lxw_row_t(r), lxw_col_t(s), hodnota,
                                       format(std::min(desetinnych, 6)));
      } else {
        const QByteArray text = radek[s].left(kNejviceZnaku).toUtf8();
        chyba = worksheet_write_string(list, lxw_row_t(r), lxw_col_t(s), text.constData(), nullptr);
      }
    }
  }
  const lxw_error zavreni = workbook_close(sesit);
  if (chyba == LXW_NO_ERROR) chyba = zavreni;
  if (chyba != LXW_NO_ERROR)
    throw Chyba("Sešit XLSX „" + QDir::toNativeSeparators(soubor) +
                "“ se nepodařilo zapsat: " + QString::fromUtf8(lxw_strerror(chyba)));
  if (QFileInfo::exists(soubor) && !QFile::remove(soubor))
    throw Chyba("Soubor „" + QDir::toNativeSeparators(soubor) + "“ nelze přepsat.");
  if (!docasny.rename(soubor))
    throw Chyba("Sešit XLSX „" + QDir::toNativeSeparators(soubor) + "“ se nepodařilo uložit.");
  docasny.setAutoRemove(false);
}
