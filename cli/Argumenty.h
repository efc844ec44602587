#pragma once
// The arguments of a command with no window, read one way for every command:
//   --<one> VALUE | --<year> YEAR, --output PATH, [--force], and options of the command's own.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace cli {

// Whether one of the options (long names, "pdf-year") stands among the arguments, alone or
// with "=value": the arguments ask for that command.
bool JeVolba(int argc, const char* const* argv, const QStringList& volby);

// The year of --…-year: four digits, else why not.
QString ChybaRoku(const QString& text, int& rok);

class ArgumentyPrikazu {
 public:
  // jedna: the option for one document ("pdf"), rok: for a year ("pdf-year"); vystupJedne:
  // what --output names for one document ("SOUBOR.pdf").
  ArgumentyPrikazu(const QString& jedna, const QString& rok, QString vystupJedne);
  ArgumentyPrikazu(const ArgumentyPrikazu&) = delete;
  ArgumentyPrikazu& operator=(const ArgumentyPrikazu&) = delete;

  // An option of the command's own, before precti; jenJednou: it may stand once only.
  void pridej(const QCommandLineOption& volba, bool jenJednou);

  // Reads argumenty as QCoreApplication::arguments() gives them (the program first). Empty
  // when they hold together; else why not, in Czech, for the status kPouziti. kontrola: the
  // command's own checks, after the common ones and before the year's.
  QString precti(const QStringList& argumenty, const std::function<QString()>& kontrola = {});

  // What stops the output before anything is read (ChybaVystupu); druh: "PDF", "ISDOC".
  QString chybaVystupu(const QString& druh) const;

  bool jeJedna() const { return parser_.isSet(jedna_); }
  QString jedna() const { return parser_.value(jedna_); }
  int rok() const { return rok_; }
  // --output as an absolute path.
  const QString& vystup() const { return vystup_; }
  bool smiPrepsat() const { return parser_.isSet(prepsat_); }
  bool jeZadana(const QCommandLineOption& volba) const { return parser_.isSet(volba); }
  QString hodnota(const QCommandLineOption& volba) const { return parser_.value(volba); }

 private:
  QString chybaArgumentu(const QStringList& argumenty);

  QCommandLineParser parser_;
  QCommandLineOption jedna_;
  QCommandLineOption rokVolba_;
  QCommandLineOption cil_;
  QCommandLineOption prepsat_;
  QList<QCommandLineOption> jednou_;
  QString vystupJedne_;
  int rok_ = 0;
  QString vystup_;
};

}  // namespace cli
