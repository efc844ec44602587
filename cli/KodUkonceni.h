#pragma once
// The exit statuses of every command with no window; scripts and docs rely on the numbers.

namespace cli {

enum KodUkonceni {
  kHotovo = 0,
  kChyba = 1,     // nothing was written: no database, document, template or folder, a locked
                  // folder, a file in the way, a file that cannot be written...
  kPouziti = 2,   // the arguments say no command the program knows
  kCastecne = 3,  // a year was done, but some of its documents or files could not be
};

}  // namespace cli
