#pragma once
// The pager: where bands stand on pages, on plain numbers (millimetres from the paper's top).
// No painting and no data: the layout tells it band heights, it says where each goes and
// when a page breaks, so page breaks can be tested by tables of heights.
#include <functional>

namespace report {

constexpr double kTolerance = 1e-6;

// A page's frame: the paper's height, its margins and the room kept for the page footer.
struct RozmeryStrany {
  double vyska = 297;
  double nahore = 10, dole = 10;
  double paticka = 0;  // the page footer's height, kept free on every page it may print on
};

class Strankovac {
 public:
  // The next page: the pen at the top margin, the body ending above the page footer.
  // novyOddil starts the count of pages of a template page anew.
  void zacniStranu(const RozmeryStrany& r, bool novyOddil);
  // The bands that open every page are placed; the body starts here.
  void zacniTelo() { zacatekTela_ = y_; }

  bool vejdeSe(double vyska) const { return y_ + vyska <= dolniMez_ + kTolerance; }
  bool naZacatku() const { return y_ <= zacatekTela_ + kTolerance; }
  // A band that does not fit goes to the next page, unless nothing but the opening bands
  // stands on this one: a band taller than a page then runs past the foot once, rather than
  // push itself onto new pages for ever.
  bool zalomitPred(double vyska) const { return !vejdeSe(vyska) && !naZacatku(); }

  // Places a band of that height at the pen; returns its top.
  double umisti(double vyska);
  // Moves the pen: back to take a placed band off, down for a band printed at the foot.
  void naY(double y) { y_ = y; }
  // The page footer stands on the bottom margin.
  double yPaticky(double vyska) const { return r_.vyska - r_.dole - vyska; }

  double y() const { return y_; }
  double dolniMez() const { return dolniMez_; }
  double zacatekTela() const { return zacatekTela_; }
  int strana() const { return strana_; }              // pages begun, over the whole report
  int stranaOddilu() const { return stranaOddilu_; }  // of the current template page

 private:
  RozmeryStrany r_;
  double y_ = 0, dolniMez_ = 0, zacatekTela_ = 0;
  int strana_ = 0, stranaOddilu_ = 0;
};

// Whether the page footer prints: on the first page of a template page and on the last only
// where the template says so.
struct PravidlaPaticky {
  bool naPrvniStrane = true, naPosledniStrane = true;
};
bool tiskneSePaticka(const PravidlaPaticky& p, bool prvniStrana, bool posledniStrana);

// What the pager asks of the layout while it places one data band with its header and footer.
// A height is of the band laid out for the current page and row; after zalom() the pager asks
// again, as a band on a new page shows the new page's number.
class PasmaSkupiny {
 public:
  virtual ~PasmaSkupiny() = default;
  virtual double radek(int i) = 0;  // lays out row i (0-based)
  virtual double hlavicka() = 0;    // lays out the group header
  virtual double paticka() = 0;     // lays out the group footer
  // Each places the band last laid out at the pager's pen and moves the pen below it.
  virtual void umistiHlavicku() = 0;
  virtual void umistiRadek(int i, bool sDetmi) = 0;  // sDetmi: with its child bands
  virtual void umistiPaticku() = 0;
  // Takes row i, the last placed, off its page again; the pager moves the pen back.
  virtual void odeberRadek(int i) = 0;
  // Ends the page (its footer) and begins the next with the bands that open it.
  virtual void zalom() = 0;
};

struct SkupinaPasem {
  int radku = 0;
  bool hlavicka = false, paticka = false;  // whether the group has them printed
  bool hlavickaNaNovouStranu = false;      // StartNewPage of the header
  bool radekNaNovouStranu = false;         // StartNewPage of the data band: a page per row
  bool drzetPaticku = false;               // KeepFooter: the last row goes with the footer
};

// Places the header, the rows and the footer. A header never stays alone at the foot of a
// page; with KeepFooter a footer that does not fit takes the last row along to the next page,
// unless that row was alone on its page.
void rozlozSkupinu(Strankovac& s, PasmaSkupiny& pasma, const SkupinaPasem& skupina);

// Page x of y. One pass of the layout with a page count given: the pages it made, whether
// anything asked for the count, and whether the count could move the layout (a view that
// grows with its text printed it).
struct Pruchod {
  int stran = 0;
  bool ptalSeNaCelkem = false;
  bool celekMeniSazbu = false;
};
// The count the final pass prints: the first pass runs with 0; where the count may move the
// layout, once more with the count it made, and a second change is taken as it stands (as
// a layout that swings between two counts would never settle).
int celkemStran(const std::function<Pruchod(int celkem)>& pruchod);

}  // namespace report
