#pragma once
// What the ISDOC tests share: the format's schema checked by xmllint, a document read back
// as a tree to compare with the invoice, and invoices made the way the program makes them.
#include <QByteArray>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariantMap>
#include <QXmlStreamReader>
#include <map>
#include <vector>

#include "db/DataSet.h"
#include "db/Pripojeni.h"
#include "tests/FakturaVTestu.h"
#include "settings/Nastaveni.h"

// The schema: TARVION_ISDOC_XSD from the environment, else the file CMake was given.
inline QString SchemaISDOC() {
  const QByteArray prostredi = qgetenv("TARVION_ISDOC_XSD");
  return prostredi.isEmpty() ? QStringLiteral(TARVION_ISDOC_XSD)
                             : QString::fromLocal8Bit(prostredi);
}

// Empty for a file the schema accepts, else why not. A missing schema is a failure, never a
// skip: the tests would otherwise pass without checking anything.
inline QString ChybySchematu(const QString& soubor) {
  const QString xsd = SchemaISDOC();
  if (!QFileInfo(xsd).isFile())
    return "the ISDOC schema is missing: " + xsd + " (bash scripts/zavislosti.sh installs it)";
  QProcess xmllint;
  xmllint.start(QStringLiteral("xmllint"), {"--noout", "--schema", xsd, soubor});
  if (!xmllint.waitForFinished(120000)) return QStringLiteral("xmllint did not run");
  if (xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0) return {};
  return QString::fromUtf8(xmllint.readAllStandardError());
}

inline QString ChybySchematuDokumentu(const QByteArray& dokument) {
  QTemporaryFile soubor(QStringLiteral("XXXXXX.isdoc"));
  if (!soubor.open() || soubor.write(dokument) != dokument.size() || !soubor.flush())
    return QStringLiteral("the document could not be saved for xmllint");
  return ChybySchematu(soubor.fileName());
}

// One element of a document read back: name (without namespace), text, attributes, children.
struct Uzel {
  QString jmeno;
  QString ns;
  QString text;
  QMap<QString, QString> atributy;
  std::vector<Uzel> deti;

  // The children of a name, in order.
  std::vector<const Uzel*> vsechny(const QString& nazev) const {
    std::vector<const Uzel*> v;
    for (const Uzel& d : deti)
      if (d.jmeno == nazev) v.push_back(&d);
    return v;
  }
  // The first element along a path "A/B/C"; null when there is none.
  const Uzel* najdi(const QString& cesta) const {
    const Uzel* u = this;
    for (const QString& cast : cesta.split(QLatin1Char('/'))) {
      const auto v = u->vsechny(cast);
      if (v.empty()) return nullptr;
      u = v.front();
    }
    return u;
  }
  bool ma(const QString& cesta) const { return najdi(cesta) != nullptr; }
  // The text at the path; "<missing PATH>" when there is no such element.
  QString operator[](const QString& cesta) const {
    const Uzel* u = najdi(cesta);
    return u ? u->text : "<missing " + cesta + ">";
  }
  double cislo(const QString& cesta) const { return (*this)[cesta].toDouble(); }
  // Every element name below this one, itself included.
  void jmena(QStringList& kam) const {
    kam << jmeno;
    for (const Uzel& d : deti) d.jmena(kam);
  }
};

// The root element; an empty name when the document is not well-formed XML.
inline Uzel PrectiISDOC(const QByteArray& dokument) {
  QXmlStreamReader r(dokument);
  Uzel koren;
  std::vector<Uzel*> cesta;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      Uzel* novy;
      if (cesta.empty()) {
        novy = &koren;
      } else {
        cesta.back()->deti.emplace_back();
        novy = &cesta.back()->deti.back();
      }
      novy->jmeno = r.name().toString();
      novy->ns = r.namespaceUri().toString();
      for (const QXmlStreamAttribute& a : r.attributes())
        novy->atributy[a.name().toString()] = a.value().toString();
      cesta.push_back(novy);
    } else if (r.isCharacters() && !cesta.empty()) {
      cesta.back()->text += r.text();
    } else if (r.isEndElement()) {
      Uzel* u = cesta.back();
      if (!u->deti.empty()) u->text = u->text.trimmed();  // the indentation around children
      cesta.pop_back();
    }
  }
  if (r.hasError()) return {};
  return koren;
}


// The stored items of an invoice, by Id, read apart from the export.
inline std::vector<std::map<QString, double>> UlozenePolozky(db::Pripojeni& spojeni, int id) {
  db::DataSet d(spojeni);
  d.nastavSql("SELECT * FROM Polozky WHERE Id_Faktura = ? ORDER BY Id", {id});
  d.otevri();
  std::vector<std::map<QString, double>> v;
  for (d.prvni(); !d.eof(); d.dalsi()) {
    std::map<QString, double> r;
    for (const char* s : {"CenaMJ", "CenaBezDPH", "DPH", "CenaCelkem"}) r[s] = d.penize(s);
    r["PocetMJ"] = d.realne("PocetMJ");
    r["SazbaDPH"] = double(d.cele("SazbaDPH"));
    r["PouzeText"] = d.logicke("PouzeText") ? 1 : 0;
    v.push_back(r);
  }
  return v;
}

inline double UlozenaHodnota(db::Pripojeni& spojeni, const QString& sloupec, int id) {
  db::DataSet d(spojeni);
  d.nastavSql("SELECT " + sloupec + " FROM Faktura WHERE Id = ?", {id});
  d.otevri();
  return d.penize(sloupec);
}
