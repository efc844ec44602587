#pragma once
// What a command with no window prints: its messages and the progress of a long run.
#include <QString>
#include <cstdio>

namespace cli {

// The text as UTF-8, flushed at once so that a progress line shows while the work goes on.
void Pis(std::FILE* kam, const QString& text, bool radek = true);

// "hotovo/celkem" after each document: one line that counts up on a terminal, a line per
// percent in a log.
class PrubehNaVystup {
 public:
  explicit PrubehNaVystup(std::FILE* vystup);
  void hotovo(int hotovo, int celkem);
  // The work stopped before the last: the counting line on a terminal is ended.
  void zastav();

 private:
  std::FILE* vystup_;
  bool terminal_;
  int posledniProcento_ = -1;
  int posledni_ = 0;
  int celkem_ = 0;
};

}  // namespace cli
