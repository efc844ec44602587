// Build tool: a guide written in Markdown as an HTML page that the user's browser opens
// from the program folder. Links to other guides ("sablony.md") follow them to their pages.
//   NapovedaHtml VSTUP.md VYSTUP.html
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextDocument>
#include <cstdio>

// "sablony.md" → "Sablony.html": the names the program opens.
static QString jmenoStranky(const QString& md) {
  const QString zaklad = QFileInfo(md).completeBaseName();
  return zaklad.left(1).toUpper() + zaklad.mid(1) + QStringLiteral(".html");
}

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList a = QCoreApplication::arguments();
  if (a.size() != 3) {
    std::fprintf(stderr, "NapovedaHtml VSTUP.md VYSTUP.html\n");
    return 2;
  }
  QFile vstup(a[1]);
  if (!vstup.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "Nelze číst %s\n", qPrintable(a[1]));
    return 1;
  }
  QString text = QString::fromUtf8(vstup.readAll());
  static const QRegularExpression odkaz(QStringLiteral("\\]\\(([A-Za-z0-9_-]+\\.md)\\)"));
  QString prevedeny;
  qsizetype konec = 0;
  for (auto it = odkaz.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    prevedeny +=
        text.mid(konec, m.capturedStart() - konec) + "](" + jmenoStranky(m.captured(1)) + ")";
    konec = m.capturedEnd();
  }
  prevedeny += text.mid(konec);

  QTextDocument dokument;
  dokument.setMarkdown(prevedeny);
  const QString titulek =
      text.section(u'\n', 0, 0).remove(QRegularExpression(QStringLiteral("^#+\\s*")));
  dokument.setMetaInformation(QTextDocument::DocumentTitle, titulek);
  QString html = dokument.toHtml();
  // Qt writes the page for its own widgets: small type, full width. A browser reads better.
  html.replace(QStringLiteral("</style>"),
               QStringLiteral("body { font-size: 12pt !important; max-width: 46em; "
                              "margin: 2em auto !important; padding: 0 1em; line-height: 1.4; }\n"
                              "td, th { padding: 2px 8px; }\n</style>"));
  QFile vystup(a[2]);
  if (!vystup.open(QIODevice::WriteOnly | QIODevice::Truncate) || vystup.write(html.toUtf8()) < 0) {
    std::fprintf(stderr, "Nelze zapsat %s\n", qPrintable(a[2]));
    return 1;
  }
  return 0;
}
