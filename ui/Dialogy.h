#pragma once
// Message boxes, question boxes, the text window and the number, date and year input
// dialogs. Every modal window of the program is run through Dialogy::spustModalne, the one
// place a test replaces to answer dialogs and read what they showed.
#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>

class QDialog;
class QWidget;

namespace Dialogy {
// Answer codes of the question boxes.
constexpr int Ano = 6;
constexpr int Ne = 7;
constexpr int Zrusit = 2;

// Runs a modal dialog and returns what exec() would: QDialog::Accepted/Rejected, or the
// QMessageBox::StandardButton pressed for a message box.
int spustModalne(QDialog& dialog);
// Replaces the runner (tests); an empty function restores the real exec().
using Spoustec = std::function<int(QDialog& dialog)>;
void nastavSpoustec(Spoustec spoustec);

// The window that dialogs centre on and are owned by: the active window, else the main one.
QWidget* vlastnik();
// The program's title, used as the caption when a box is given none.
QString titulekAplikace();
}  // namespace Dialogy

void Zprava(const QString& text);
void Informace(const QString& text);
void InformaceTitulek(const QString& titulek, const QString& text);
void Varovani(const QString& titulek, const QString& text);
// The kinds of question box: buttons and icon.
enum class DruhDotazu {
  AnoNe = 1,                // Yes/No, question icon
  AnoNeVarovani = 2,        // Yes/No, warning icon
  AnoNeZrusit = 3,          // Yes/No/Cancel, question icon
  AnoNeZrusitVarovani = 4,  // Yes/No/Cancel, warning icon
};
// Dialogy::Ano, Ne or Zrusit; a kind outside the enumeration shows nothing and gives 0.
int Dotaz(const QString& titulek, const QString& text, DruhDotazu druh);
int DotazAnoNe(const QString& titulek, const QString& text);
// The general handler for an error no command caught: the error's own text.
void ChybaAplikace(const QString& text);
// The same under a caption of its own (the report module's title).
void ChybaAplikaceTitulek(const QString& titulek, const QString& text);

void ZobrazText(const QString& titulek, const QString& text, bool svislyPosuvnik);
// True when a number other than the shown one was confirmed; an emptied box is 0. A text
// PrectiCislo refuses is said in a message and the dialog stays open with it.
bool ZadejCislo(double& hodnota, const QString& titulek, const QString& popiska);
// prazdne: the field being edited holds no date yet and datum only proposes one, so
// confirming the shown date counts as a change. An invalid datum is treated the same way,
// showing today.
bool ZadejDatum(QDate& datum, const QString& titulek, bool prazdne = false);
bool ZadejRok(uint16_t& rok, uint16_t nejnizsiRok, const QString& titulek);

// The number dialog's text of a value: 15 significant digits, decimal comma, no grouping
// ("0", "12,5", "1234567,25"; "1E-6" and "1,5E15" outside the fixed range).
QString ObecnyFormat(double hodnota);

// Opens a URL or file with the desktop's associated application.
bool OtevriDokument(const QString& cil, const QString& parametry);
