#include "banka/VypisCamt.h"

#include <QCryptographicHash>
#include <QHash>
#include <QXmlStreamReader>
#include <functional>

#include "banka/Symboly.h"
#include "common/Chyba.h"
#include "common/Format.h"

namespace banka {

namespace {

[[noreturn]] void odmitni(const QString& text) { throw Chyba(text); }

// One TxDtls of an entry: what the movement's details say.
struct Detail {
  QString acctSvcrRef, txId, instrId, endToEndId;
  std::optional<Castka> castka;
  QString mena;
  QString cdtDbt;
  QString dluznik, veritel;              // names
  QString ucetDluznika, ucetVeritele;    // IBAN or the account as written
  QString bankaDluznika, bankaVeritele;  // a Czech bank code of four digits, when given
  QStringList ustrd;
  struct Reference {
    QString druh;  // the type's code or proprietary text ("VS", "SCOR"…)
    QString ref;
  };
  std::vector<Reference> reference;
  QString dalsiInformace;  // AddtlTxInf
};

struct Zaznam {
  std::optional<Castka> castka;
  QString mena;
  QString cdtDbt;
  bool storno = false;
  QString stav;
  QDate valuta, zauctovani;
  QString acctSvcrRef, ntryRef, dalsiInformace;
  std::vector<Detail> detaily;
};

struct Vykaz {
  QString ucet, menaUctu;
  QString id, elektronickeCislo, pravniCislo;
  QDate vytvoren;
  std::optional<Castka> otevreni, predchozi, uzavreni;
  std::vector<PohybVypisu> pohyby;
};

// Up to four decimal places (the program keeps ten-thousandths): "1234.5", "0.01".
std::optional<Castka> CastkaZTextu(QStringView t) {
  t = t.trimmed();
  const qsizetype tecka = t.indexOf(u'.');
  const QStringView cele = tecka < 0 ? t : t.left(tecka);
  QStringView desetinna = tecka < 0 ? QStringView() : t.mid(tecka + 1);
  while (desetinna.size() > 4 && desetinna.endsWith(u'0')) desetinna.chop(1);
  if (cele.isEmpty() || cele.size() > 12 || desetinna.size() > 4) return std::nullopt;
  qint64 n = 0;
  for (QChar c : cele) {
    if (c < u'0' || c > u'9') return std::nullopt;
    n = n * 10 + (c.unicode() - u'0');
  }
  for (int i = 0; i < 4; ++i) {
    const QChar c = i < desetinna.size() ? desetinna[i] : u'0';
    if (c < u'0' || c > u'9') return std::nullopt;
    n = n * 10 + (c.unicode() - u'0');
  }
  const Castka c = Castka::zDesetitisicin(n);
  if (!c.jePlatna()) return std::nullopt;
  return c;
}

class Cteni {
 public:
  explicit Cteni(const QByteArray& data) : r_(data) {}

  Vypis precti();

 private:
  QXmlStreamReader r_;

  [[noreturn]] void poskozeny() {
    odmitni(QStringLiteral("Výpis camt.053 je poškozený: XML na řádku %1, sloupci %2 nelze "
                           "přečíst.")
                .arg(r_.lineNumber())
                .arg(r_.columnNumber()));
  }
  // A fault of the content is told only when the XML itself read well so far.
  [[noreturn]] void chybnyObsah(const QString& text) {
    if (r_.hasError()) poskozeny();
    odmitni(text);
  }

  bool je(const char* jmeno) const { return r_.name() == QLatin1String(jmeno); }

  // Calls f for each child element; f reads it whole (or leaves it, which skips it).
  void potomci(const std::function<void()>& f) {
    while (r_.readNextStartElement()) {
      const qint64 pred = r_.characterOffset();
      f();
      // A child f did not read is skipped, so that the loop stays on this level.
      if (r_.tokenType() == QXmlStreamReader::StartElement && r_.characterOffset() == pred)
        r_.skipCurrentElement();
    }
  }

  QString text() { return r_.readElementText(QXmlStreamReader::IncludeChildElements).trimmed(); }

  Castka castka(QString* mena) {
    if (mena) *mena = r_.attributes().value(QLatin1String("Ccy")).toString().trimmed();
    const QString t = text();
    const std::optional<Castka> c = CastkaZTextu(t);
    if (!c)
      chybnyObsah(QStringLiteral("Výpis camt.053 má na řádku %1 chybnou částku „%2“.")
                      .arg(r_.lineNumber())
                      .arg(UryvekVstupu(t)));
    return *c;
  }

  QDate datum() {
    const QString t = text();
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid())
      chybnyObsah(QStringLiteral("Výpis camt.053 má na řádku %1 chybné datum „%2“.")
                      .arg(r_.lineNumber())
                      .arg(UryvekVstupu(t)));
    return d;
  }

  // <Dt> or <DtTm> inside a date element.
  QDate datumUvnitr() {
    QDate d;
    potomci([&] {
      if (je("Dt") || je("DtTm")) d = datum();
    });
    return d;
  }

  // Acct or DbtrAcct / CdtrAcct: Id/IBAN or Id/Othr/Id.
  QString ucet(QString* mena = nullptr) {
    QString vysledek;
    potomci([&] {
      if (je("Id")) {
        potomci([&] {
          if (je("IBAN")) {
            vysledek = text();
          } else if (je("Othr")) {
            potomci([&] {
              if (je("Id") && vysledek.isEmpty()) vysledek = text();
            });
          }
        });
      } else if (je("Ccy") && mena) {
        *mena = text();
      }
    });
    return vysledek;
  }

  // DbtrAgt / CdtrAgt: a Czech bank code of four digits, FinInstnId/ClrSysMmbId/MmbId or
  // FinInstnId/Othr/Id.
  QString kodBanky() {
    QString kod;
    const auto zkus = [&] {
      const QString t = text();
      if (kod.isEmpty() && t.size() == 4 && NormalizovanySymbol(t)) kod = t;
    };
    potomci([&] {
      if (!je("FinInstnId")) return;
      potomci([&] {
        if (je("ClrSysMmbId")) {
          potomci([&] {
            if (je("MmbId")) zkus();
          });
        } else if (je("Othr")) {
          potomci([&] {
            if (je("Id")) zkus();
          });
        }
      });
    });
    return kod;
  }

  // Tp/CdOrPrtry/Cd (or Prtry) of a balance or a reference.
  QString druh() {
    QString kod;
    potomci([&] {
      if (!je("CdOrPrtry")) return;
      potomci([&] {
        if (je("Cd") || je("Prtry")) kod = text();
      });
    });
    return kod;
  }

  // Dbtr / Cdtr: Nm, or Pty/Nm in the later versions.
  QString nazev() {
    QString nm;
    potomci([&] {
      if (je("Nm")) {
        nm = text();
      } else if (je("Pty")) {
        potomci([&] {
          if (je("Nm")) nm = text();
        });
      }
    });
    return nm;
  }

  Detail detail();
  Zaznam zaznam();
  Vykaz vykaz();
  std::vector<PohybVypisu> pohyby(const Zaznam& z, const Vykaz& v);
};

Detail Cteni::detail() {
  Detail d;
  potomci([&] {
    if (je("Refs")) {
      potomci([&] {
        if (je("AcctSvcrRef"))
          d.acctSvcrRef = text();
        else if (je("TxId"))
          d.txId = text();
        else if (je("InstrId"))
          d.instrId = text();
        else if (je("EndToEndId"))
          d.endToEndId = text();
      });
    } else if (je("Amt")) {
      d.castka = castka(&d.mena);
    } else if (je("AmtDtls")) {
      potomci([&] {
        if (je("TxAmt")) {
          potomci([&] {
            if (je("Amt") && !d.castka) d.castka = castka(&d.mena);
          });
        }
      });
    } else if (je("CdtDbtInd")) {
      d.cdtDbt = text();
    } else if (je("RltdPties")) {
      potomci([&] {
        if (je("Dbtr"))
          d.dluznik = nazev();
        else if (je("Cdtr"))
          d.veritel = nazev();
        else if (je("DbtrAcct"))
          d.ucetDluznika = ucet();
        else if (je("CdtrAcct"))
          d.ucetVeritele = ucet();
      });
    } else if (je("RltdAgts")) {
      potomci([&] {
        if (je("DbtrAgt"))
          d.bankaDluznika = kodBanky();
        else if (je("CdtrAgt"))
          d.bankaVeritele = kodBanky();
      });
    } else if (je("RmtInf")) {
      potomci([&] {
        if (je("Ustrd")) {
          const QString t = text();
          if (!t.isEmpty()) d.ustrd << t;
        } else if (je("Strd")) {
          potomci([&] {
            if (!je("CdtrRefInf")) return;
            Detail::Reference ref;
            potomci([&] {
              if (je("Ref")) {
                ref.ref = text();
              } else if (je("Tp")) {
                potomci([&] {
                  if (je("CdOrPrtry")) {
                    ref.druh = text();
                  } else if (je("Issr") && ref.druh.isEmpty()) {
                    ref.druh = text();
                  }
                });
              }
            });
            if (!ref.ref.isEmpty()) d.reference.push_back(ref);
          });
        }
      });
    } else if (je("AddtlTxInf")) {
      d.dalsiInformace = text();
    }
  });
  return d;
}

Zaznam Cteni::zaznam() {
  Zaznam z;
  potomci([&] {
    if (je("Amt")) {
      z.castka = castka(&z.mena);
    } else if (je("CdtDbtInd")) {
      z.cdtDbt = text();
    } else if (je("RvslInd")) {
      const QString t = text();
      z.storno = t == QLatin1String("true") || t == QLatin1String("1");
    } else if (je("Sts")) {
      z.stav = text();
    } else if (je("BookgDt")) {
      z.zauctovani = datumUvnitr();
    } else if (je("ValDt")) {
      z.valuta = datumUvnitr();
    } else if (je("AcctSvcrRef")) {
      z.acctSvcrRef = text();
    } else if (je("NtryRef")) {
      z.ntryRef = text();
    } else if (je("AddtlNtryInf")) {
      z.dalsiInformace = text();
    } else if (je("NtryDtls")) {
      potomci([&] {
        if (je("TxDtls")) z.detaily.push_back(detail());
      });
    }
  });
  if (r_.hasError()) poskozeny();
  if (!z.castka)
    chybnyObsah(QStringLiteral("Pohyb výpisu camt.053 na řádku %1 nemá částku (Amt).")
                    .arg(r_.lineNumber()));
  if (z.cdtDbt != QLatin1String("CRDT") && z.cdtDbt != QLatin1String("DBIT"))
    chybnyObsah(QStringLiteral("Pohyb výpisu camt.053 na řádku %1 nemá směr CRDT ani DBIT "
                               "(CdtDbtInd): „%2“.")
                    .arg(r_.lineNumber())
                    .arg(UryvekVstupu(z.cdtDbt)));
  return z;
}

Vykaz Cteni::vykaz() {
  Vykaz v;
  std::vector<Zaznam> zaznamy;
  potomci([&] {
    if (je("Id")) {
      v.id = text();
    } else if (je("ElctrncSeqNb")) {
      v.elektronickeCislo = text();
    } else if (je("LglSeqNb")) {
      v.pravniCislo = text();
    } else if (je("CreDtTm")) {
      v.vytvoren = datum();
    } else if (je("Acct")) {
      v.ucet = ucet(&v.menaUctu);
    } else if (je("Bal")) {
      QString typ, smer;
      std::optional<Castka> c;
      potomci([&] {
        if (je("Tp")) {
          typ = druh();
        } else if (je("Amt")) {
          c = castka(nullptr);
        } else if (je("CdtDbtInd")) {
          smer = text();
        }
      });
      if (!c) return;
      const Castka zustatek = smer == QLatin1String("DBIT") ? -*c : *c;
      if (typ == QLatin1String("OPBD"))
        v.otevreni = zustatek;
      else if (typ == QLatin1String("PRCD"))
        v.predchozi = zustatek;
      else if (typ == QLatin1String("CLBD"))
        v.uzavreni = zustatek;
    } else if (je("Ntry")) {
      zaznamy.push_back(zaznam());
    }
  });
  if (r_.hasError()) poskozeny();
  for (const Zaznam& z : zaznamy) {
    // Pending and informative entries have not moved the balance.
    if (!z.stav.isEmpty() && z.stav != QLatin1String("BOOK")) continue;
    for (PohybVypisu& p : pohyby(z, v)) v.pohyby.push_back(std::move(p));
  }
  return v;
}

// The symbols of a movement from where Czech banks put them: the structured reference (its
// type may name the symbol, bare digits are the variable symbol), the end-to-end id
// ("VS123/SS456/KS0308"), then the message for the payee.
void DoplnSymboly(PohybVypisu& p, const Detail& d) {
  const auto dopln = [&](const SymbolyZTextu& s) {
    if (p.variabilniSymbol.isEmpty()) p.variabilniSymbol = s.vs;
    if (p.specifickySymbol.isEmpty()) p.specifickySymbol = s.ss;
    if (p.konstantniSymbol.isEmpty()) p.konstantniSymbol = s.ks;
  };
  for (const Detail::Reference& r : d.reference) {
    const std::optional<QString> cislice = NormalizovanySymbol(r.ref);
    if (cislice) {
      SymbolyZTextu s;
      const QString druh = r.druh.toUpper();
      (druh.startsWith(QLatin1String("SS"))   ? s.ss
       : druh.startsWith(QLatin1String("KS")) ? s.ks
                                              : s.vs) = *cislice;
      dopln(s);
    } else {
      dopln(NajdiSymboly(r.ref));
    }
  }
  dopln(NajdiSymboly(d.endToEndId));
  dopln(NajdiSymboly(d.instrId));
  for (const QString& u : d.ustrd) dopln(NajdiSymboly(u));
}

std::vector<PohybVypisu> Cteni::pohyby(const Zaznam& z, const Vykaz& v) {
  const QString mena = !z.mena.isEmpty()       ? z.mena
                       : !v.menaUctu.isEmpty() ? v.menaUctu
                                               : QStringLiteral("CZK");
  const Castka castkaZaznamu = z.cdtDbt == QLatin1String("DBIT") ? -*z.castka : *z.castka;

  // A batch is split when every detail has its own amount in the entry's currency and they
  // add up to the entry.
  bool rozdelit = z.detaily.size() > 1;
  Castka soucet;
  for (const Detail& d : z.detaily) {
    if (!d.castka || (!d.mena.isEmpty() && d.mena != mena)) {
      rozdelit = false;
      break;
    }
    const QString& smer = d.cdtDbt.isEmpty() ? z.cdtDbt : d.cdtDbt;
    soucet += smer == QLatin1String("DBIT") ? -*d.castka : *d.castka;
  }
  if (rozdelit && soucet != castkaZaznamu) rozdelit = false;

  std::vector<Detail> detaily;
  if (rozdelit) {
    detaily = z.detaily;
  } else {
    detaily.push_back(z.detaily.empty() ? Detail() : z.detaily.front());
  }

  std::vector<PohybVypisu> vysledek;
  for (size_t i = 0; i < detaily.size(); ++i) {
    const Detail& d = detaily[i];
    PohybVypisu p;
    if (rozdelit) {
      const QString& smer = d.cdtDbt.isEmpty() ? z.cdtDbt : d.cdtDbt;
      p.castka = smer == QLatin1String("DBIT") ? -*d.castka : *d.castka;
    } else {
      p.castka = castkaZaznamu;
    }
    p.mena = mena;
    p.storno = z.storno;
    p.datum = z.valuta.isValid() ? z.valuta : z.zauctovani.isValid() ? z.zauctovani : v.vytvoren;

    // The bank's own reference first; a split entry's own one is told apart by its order.
    const QString poradi = rozdelit ? QStringLiteral("/%1").arg(i + 1) : QString();
    if (!d.acctSvcrRef.isEmpty())
      p.reference = d.acctSvcrRef;
    else if (!z.acctSvcrRef.isEmpty())
      p.reference = z.acctSvcrRef + poradi;
    else if (!z.ntryRef.isEmpty())
      p.reference = z.ntryRef + poradi;
    else if (!d.txId.isEmpty())
      p.reference = d.txId;

    // The counterparty is the payer of money that came, the payee of money that went; a
    // reversal keeps the parties of the movement it reverses.
    const bool prisly = (p.castka > Castka()) != p.storno;
    p.nazevProtiuctu = prisly ? d.dluznik : d.veritel;
    const QString ucetProti = prisly ? d.ucetDluznika : d.ucetVeritele;
    const QString banka = prisly ? d.bankaDluznika : d.bankaVeritele;
    p.protiucet = ucetProti;
    if (!ucetProti.isEmpty() && !ucetProti.contains(u'/') && !banka.isEmpty() &&
        NormalizovanySymbol(QString(ucetProti).remove(u'-')))
      p.protiucet = ucetProti + u'/' + banka;

    p.zprava = d.ustrd.join(u' ');
    if (p.zprava.isEmpty()) p.zprava = d.dalsiInformace;
    if (p.zprava.isEmpty()) p.zprava = z.dalsiInformace;
    DoplnSymboly(p, d);
    vysledek.push_back(std::move(p));
  }
  return vysledek;
}

bool JeDruhCamt(QStringView ns) {
  return ns.startsWith(QLatin1String("urn:iso:std:iso:20022:tech:xsd:camt."));
}

Vypis Cteni::precti() {
  // Up to the root: a DTD is refused before anything of it is used.
  while (!r_.atEnd()) {
    r_.readNext();
    if (r_.tokenType() == QXmlStreamReader::DTD ||
        r_.tokenType() == QXmlStreamReader::EntityReference)
      odmitni(
          QStringLiteral("Výpis camt.053 obsahuje definici typu dokumentu (DTD); takový "
                         "soubor program nečte."));
    if (r_.tokenType() == QXmlStreamReader::StartElement) break;
  }
  if (r_.hasError() || r_.tokenType() != QXmlStreamReader::StartElement) poskozeny();
  const QStringView ns = r_.namespaceUri();
  if (r_.name() != QLatin1String("Document") || !ns.startsWith(QLatin1String(kNamespaceCamt053))) {
    if (JeDruhCamt(ns))
      odmitni(QStringLiteral("Soubor je zprávou ISO 20022 „%1“, ne výpisem camt.053.")
                  .arg(UryvekVstupu(ns.mid(31).toString())));
    odmitni(QStringLiteral("Soubor XML není bankovním výpisem camt.053 (kořenový prvek „%1“).")
                .arg(UryvekVstupu(r_.qualifiedName().toString())));
  }

  QDate vytvorenaZprava;
  std::vector<Vykaz> vykazy;
  potomci([&] {
    if (!je("BkToCstmrStmt")) return;
    potomci([&] {
      if (je("GrpHdr")) {
        potomci([&] {
          if (je("CreDtTm")) vytvorenaZprava = datum();
        });
      } else if (je("Stmt")) {
        vykazy.push_back(vykaz());
      }
    });
  });
  // The rest of the document must be well formed too: a file cut off ends here.
  while (!r_.atEnd()) r_.readNext();
  if (r_.hasError()) poskozeny();
  if (vykazy.empty()) odmitni(QStringLiteral("Výpis camt.053 neobsahuje žádný výpis (Stmt)."));

  Vypis vypis;
  vypis.format = FormatVypisu::Camt053;
  const Vykaz& prvni = vykazy.front();
  const Vykaz& posledni = vykazy.back();
  const auto cislo = [](const Vykaz& v) {
    return !v.elektronickeCislo.isEmpty() ? v.elektronickeCislo
           : !v.pravniCislo.isEmpty()     ? v.pravniCislo
                                          : v.id;
  };
  vypis.ucet = prvni.ucet;
  vypis.cislo = cislo(prvni);
  if (vykazy.size() > 1 && cislo(posledni) != vypis.cislo)
    vypis.cislo += QChar(0x2013) + cislo(posledni);
  vypis.datum = posledni.vytvoren.isValid() ? posledni.vytvoren : vytvorenaZprava;
  vypis.pocatecniZustatek = prvni.otevreni ? prvni.otevreni : prvni.predchozi;
  vypis.konecnyZustatek = posledni.uzavreni;
  for (const Vykaz& v : vykazy) {
    if (v.ucet != prvni.ucet)
      odmitni(QStringLiteral("Soubor obsahuje výpisy dvou účtů (%1 a %2); načtěte každý účet "
                             "ze zvláštního souboru.")
                  .arg(UryvekVstupu(prvni.ucet), UryvekVstupu(v.ucet)));
    for (const PohybVypisu& p : v.pohyby) vypis.pohyby.push_back(p);
  }

  // A movement without a reference of the bank's gets one made of what it says; the same
  // reference twice in one statement is told apart by its count.
  QHash<QString, int> vyskyty;
  for (PohybVypisu& p : vypis.pohyby) {
    if (p.reference.isEmpty()) {
      const QString obsah = QStringList{p.datum.toString(Qt::ISODate),
                                        p.castka.text(),
                                        p.mena,
                                        p.protiucet,
                                        p.variabilniSymbol,
                                        p.konstantniSymbol,
                                        p.specifickySymbol,
                                        p.zprava,
                                        p.nazevProtiuctu}
                                .join(u'|');
      p.reference =
          QStringLiteral("CAMT-") +
          QString::fromLatin1(
              QCryptographicHash::hash(obsah.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    }
    const int n = ++vyskyty[p.reference];
    if (n > 1) p.reference += QStringLiteral("-%1").arg(n);
  }
  return vypis;
}

}  // namespace

Vypis PrectiCamt(const QByteArray& data) {
  // Blanks before the XML declaration are not XML, but some programs write them.
  qsizetype od = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (od < data.size() &&
         (data[od] == ' ' || data[od] == '\t' || data[od] == '\r' || data[od] == '\n'))
    ++od;
  return Cteni(data.mid(od)).precti();
}

}  // namespace banka
