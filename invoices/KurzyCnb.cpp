#include "invoices/KurzyCnb.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <limits>

#include "common/Chyba.h"
#include "common/Cp1250.h"
#include "common/Format.h"

namespace {

const QStringList& HlavickaListku() {
  static const QStringList h{QStringLiteral("země"), QStringLiteral("měna"),
                             QStringLiteral("množství"), QStringLiteral("kód"),
                             QStringLiteral("kurz")};
  return h;
}

QString TextHlavicky() { return HlavickaListku().join(u'|'); }

QString Citat(const QString& text) { return u'„' + UryvekVstupu(text) + u'“'; }

[[noreturn]] void Odmitni(const QString& text) { throw Chyba(text); }

// Valid UTF-8 is taken as such; anything else is an older file in code page 1250, which
// decodes any bytes.
QString Dekoduj(const QByteArray& data) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(data);
  if (!utf8.hasError()) return text;
  return zCp1250(data);
}

bool JeRidici(QChar c) {
  const char16_t u = c.unicode();
  return (u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F);
}

// The lines without their ends; a CR is allowed only as the end of a CRLF.
QStringList Radky(const QString& text) {
  QStringList radky = text.split(u'\n');
  for (qsizetype i = 0; i < radky.size(); ++i) {
    QString& r = radky[i];
    if (r.endsWith(u'\r')) r.chop(1);
    for (QChar c : r)
      if (JeRidici(c))
        Odmitni(QString("Soubor není textový kurzovní lístek ČNB: na řádku %1 je řídicí znak "
                        "(kód %2).")
                    .arg(i + 1)
                    .arg(c.unicode()));
  }
  return radky;
}

QDate PrectiDatum(const QString& radek, int& poradi) {
  static const QRegularExpression tvar(
      QStringLiteral("^((\\d{1,2})\\.(\\d{1,2})\\.(\\d{4}))[ \\t]+#(\\d{1,6})$"));
  const QRegularExpressionMatch m = tvar.match(radek.trimmed());
  if (!m.hasMatch())
    Odmitni(QString("Řádek 1 nemá tvar „DD.MM.RRRR #pořadí“, kterým kurzovní lístek ČNB začíná, "
                    "je na něm %1.")
                .arg(Citat(radek.trimmed())));
  const QDate datum(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(2).toInt());
  if (!datum.isValid())
    Odmitni(QString("Na řádku 1 je datum %1, které neexistuje.").arg(Citat(m.captured(1))));
  poradi = m.captured(5).toInt();
  if (poradi <= 0) Odmitni(QString("Na řádku 1 je pořadové číslo lístku #0; čísluje se od 1."));
  return datum;
}

void OverHlavicku(const QString& radek) {
  QStringList pole = radek.split(u'|');
  for (QString& p : pole) p = p.trimmed();
  bool shoda = pole.size() == HlavickaListku().size();
  for (qsizetype i = 0; shoda && i < pole.size(); ++i)
    shoda = pole[i].compare(HlavickaListku()[i], Qt::CaseInsensitive) == 0;
  if (shoda) return;
  if (pole.join(u'|').compare(QLatin1String("Country|Currency|Amount|Code|Rate"),
                              Qt::CaseInsensitive) == 0)
    Odmitni(QString("Na řádku 2 je hlavička anglické verze kurzovního lístku (daily.txt); "
                    "program čte českou verzi (denni_kurz.txt) s hlavičkou „%1“.")
                .arg(TextHlavicky()));
  Odmitni(QString("Na řádku 2 má být hlavička kurzovního lístku „%1“, je tam %2.")
              .arg(TextHlavicky(), Citat(radek.trimmed())));
}

int PrectiMnozstvi(const QString& text, int radek) {
  static const QRegularExpression cislice(QStringLiteral("^\\d{1,9}$"));
  if (!cislice.match(text).hasMatch())
    Odmitni(QString("Na řádku %1 není množství %2 celé kladné číslo (1, 100, 1000).")
                .arg(radek)
                .arg(Citat(text)));
  const int n = text.toInt();
  if (n == 0)
    Odmitni(QString("Na řádku %1 je množství 0; kurz platí pro kladný počet jednotek (1, 100, "
                    "1000).")
                .arg(radek));
  return n;
}

// "24,335" exactly, as whole ten-thousandths: no double on the way.
Castka PrectiKurz(const QString& text, int radek) {
  static const QRegularExpression tvar(QStringLiteral("^(-?)(\\d+)(?:,(\\d+))?$"));
  const QRegularExpressionMatch m = tvar.match(text);
  if (!m.hasMatch())
    Odmitni(QString("Na řádku %1 není kurz %2 číslo s desetinnou čárkou (například 24,335).")
                .arg(radek)
                .arg(Citat(text)));
  if (!m.captured(1).isEmpty())
    Odmitni(QString("Na řádku %1 je kurz %2 záporný.").arg(radek).arg(Citat(text)));
  QString cela = m.captured(2);
  while (cela.size() > 1 && cela.startsWith(u'0')) cela.remove(0, 1);
  const QString desetiny = m.captured(3);
  if (desetiny.size() > 4)
    Odmitni(QString("Na řádku %1 má kurz %2 víc než čtyři desetinná místa.")
                .arg(radek)
                .arg(Citat(text)));
  if (cela.size() > 11)
    Odmitni(
        QString("Na řádku %1 je kurz %2 mimo rozsah částek programu.").arg(radek).arg(Citat(text)));
  const qint64 n = cela.toLongLong() * 10000 + desetiny.leftJustified(4, u'0').toLongLong();
  if (n == 0) Odmitni(QString("Na řádku %1 je kurz nulový.").arg(radek));
  return Castka::zDesetitisicin(n);
}

KurzMeny PrectiRadekKurzu(const QString& text, int radek) {
  QStringList pole = text.split(u'|');
  if (pole.size() != 5)
    Odmitni(QString("Na řádku %1 má být pět údajů oddělených „|“ (země, měna, množství, kód, "
                    "kurz), je jich %2: %3.")
                .arg(radek)
                .arg(pole.size())
                .arg(Citat(text)));
  for (QString& p : pole) p = p.trimmed();
  KurzMeny k;
  k.zeme = pole[0];
  k.mena = pole[1];
  if (k.zeme.isEmpty() || k.mena.isEmpty())
    Odmitni(QString("Na řádku %1 chybí země nebo název měny: %2.").arg(radek).arg(Citat(text)));
  static const QRegularExpression kod(QStringLiteral("^[A-Za-z]{3}$"));
  if (!kod.match(pole[3]).hasMatch())
    Odmitni(QString("Na řádku %1 není kód měny %2 tři písmena (například EUR).")
                .arg(radek)
                .arg(Citat(pole[3])));
  k.kod = pole[3].toUpper();
  k.mnozstvi = PrectiMnozstvi(pole[2], radek);
  k.kurz = PrectiKurz(pole[4], radek);
  return k;
}

}  // namespace

KurzovniListek PrectiKurzovniListek(const QByteArray& data) {
  if (data.trimmed().isEmpty()) Odmitni(QString("Soubor kurzovního lístku ČNB je prázdný."));
  const QStringList radky = Radky(Dekoduj(data));

  KurzovniListek listek;
  listek.datum = PrectiDatum(radky[0], listek.poradi);
  if (radky.size() < 2 || radky[1].trimmed().isEmpty())
    Odmitni(QString("Za řádkem 1 s datem chybí hlavička „%1“ a kurzy.").arg(TextHlavicky()));
  OverHlavicku(radky[1]);

  QHash<QString, int> radekKodu;
  for (qsizetype i = 2; i < radky.size(); ++i) {
    if (radky[i].trimmed().isEmpty()) break;  // the end of the rates, see the header
    const int radek = int(i + 1);
    KurzMeny k = PrectiRadekKurzu(radky[i], radek);
    const auto byl = radekKodu.constFind(k.kod);
    if (byl != radekKodu.cend())
      Odmitni(QString("Na řádku %1 je měna %2 podruhé, poprvé byla na řádku %3.")
                  .arg(radek)
                  .arg(k.kod)
                  .arg(*byl));
    radekKodu.insert(k.kod, radek);
    listek.kurzy.push_back(std::move(k));
  }
  if (listek.kurzy.empty())
    Odmitni(QString("Kurzovní lístek neobsahuje žádný kurz: za hlavičkou na řádku 2 nic není."));
  return listek;
}

std::optional<KurzMeny> NajdiKurz(const KurzovniListek& listek, const QString& kodMeny) {
  const QString hledany = kodMeny.trimmed();
  for (const KurzMeny& k : listek.kurzy)
    if (k.kod.compare(hledany, Qt::CaseInsensitive) == 0) return k;
  return std::nullopt;
}

Castka PrepocetNaKoruny(Castka castkaVeMene, const KurzMeny& kurz) {
  if (kurz.mnozstvi <= 0 || kurz.kurz <= Castka() || !kurz.kurz.jePlatna())
    Odmitni(QString("Kurz měny %1 není kladný (%2 za %3 jednotek); částku podle něj nelze "
                    "přepočítat na koruny.")
                .arg(kurz.kod, kurz.kurz.text())
                .arg(kurz.mnozstvi));
  constexpr qint64 kMez = std::numeric_limits<qint64>::max();
  const bool zaporna = castkaVeMene < Castka();
  if (!castkaVeMene.jePlatna()) return Castka::zDesetitisicin(zaporna ? -kMez : kMez);

  // Ten-thousandths times ten-thousandths are 10^-8 koruny; the haléř is 10^6 of them per unit
  // of `mnozstvi`. Both factors are below 10^19, so the product fits in 128 bits.
  __extension__ typedef __int128 Cele;
  const qint64 abs = zaporna ? -castkaVeMene.desetitisiciny() : castkaVeMene.desetitisiciny();
  const Cele soucin = Cele(abs) * Cele(kurz.kurz.desetitisiciny());
  const Cele delitel = Cele(kurz.mnozstvi) * 1'000'000;
  Cele halere = soucin / delitel;
  if (2 * (soucin % delitel) >= delitel) ++halere;  // halves away from zero

  if (halere > Cele(Castka::kNejvetsiDesetitisiciny / 100))
    return Castka::zDesetitisicin(zaporna ? -kMez : kMez);
  const qint64 n = qint64(halere) * 100;
  return Castka::zDesetitisicin(zaporna ? -n : n);
}
