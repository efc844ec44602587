// The XLSX workbook of a report's export: a module loaded by UlozXlsx on the first export, so
// that libxlsxwriter and what it brings stay out of the program's start.
#include <xlsxwriter.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <map>

#include "common/Chyba.h"
#include "common/Pomocne.h"
#include "common/UlozeniSouboru.h"
#include "tiskmod/ExportySestavy.h"

namespace {

// Spreadsheet limits (rows, columns, characters in a cell).
constexpr size_t kNejviceRadku = 1048576;
constexpr int kNejviceSloupcu = 16384;
constexpr int kNejviceZnaku = 32767;

void zapisXlsx(const std::vector<QStringList>& tabulka, const QString& soubor,
               const VlastnostiSesitu& vlastnosti) {
  if (tabulka.size() > kNejviceRadku)
    throw Chyba(QString("Sestava má %1 řádků, do sešitu XLSX se jich vejde nejvýš %2.")
                    .arg(tabulka.size())
                    .arg(kNejviceRadku));
  // The library writes the temporary beside the target; it replaces the target only whole.
  ZapisSouboru zapis(soubor);
  if (!zapis.otevri()) throw Chyba(zapis.duvod());
  const QByteArray cesta = QFile::encodeName(zapis.docasnaCesta());
  auto selhani = [&](int cisloChyby) {
    return Chyba(QStringLiteral("Soubor „%1“ nelze uložit: %2")
                     .arg(soubor, cisloChyby ? PopisChybySystemu(cisloChyby)
                                             : QStringLiteral("sešit XLSX se nepodařilo zapsat.")));
  };
  errno = 0;
  lxw_workbook* sesit = workbook_new(cesta.constData());
  if (!sesit) throw selhani(errno);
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
      } else if (!radek[s].isEmpty()) {
        const QByteArray text = radek[s].left(kNejviceZnaku).toUtf8();
        chyba = worksheet_write_string(list, lxw_row_t(r), lxw_col_t(s), text.constData(), nullptr);
      }
    }
  }
  errno = 0;
  const lxw_error zavreni = workbook_close(sesit);
  // The library says only which of its steps failed; writing the file, the system's reason
  // is in errno.
  const int cisloChyby = zavreni != LXW_NO_ERROR ? errno : 0;
  if (chyba == LXW_NO_ERROR) chyba = zavreni;
  if (chyba != LXW_NO_ERROR) throw selhani(cisloChyby);
  if (!zapis.dokonci()) throw Chyba(zapis.duvod());
}
}  // namespace

// What UlozXlsx looks up once it has loaded this module.
extern "C" __attribute__((visibility("default"))) void tarvion_uloz_xlsx(
    const std::vector<QStringList>& tabulka, const QString& soubor,
    const VlastnostiSesitu& vlastnosti) {
  zapisXlsx(tabulka, soubor, vlastnosti);
}
