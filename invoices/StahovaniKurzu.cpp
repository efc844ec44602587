/*
 * Downloads the Czech National Bank's daily rate list for a date using Qt networking, under a time
 * limit. StahovaniKurzu runs one request at a time: spust starts the request and a single-shot
 * timer, and the timer aborts the reply once the limit passes. dokonceno then turns the finished
 * reply into either the body or a Czech reason and emits hotovo once. StahniKurzovniListek wraps
 * this in a local event loop and turns a reason into a thrown Chyba.
 */
#include "invoices/StahovaniKurzu.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

#include "common/Chyba.h"

QUrl AdresaKurzovnihoListku(const QDate& den) {
  // A blank variable keeps the bank's address. Any query in an override is replaced by the date
  // item.
  const QString jina = qEnvironmentVariable("TARVION_KURZY_CNB_URL").trimmed();
  QUrl adresa(jina.isEmpty() ? kAdresaKurzuCnb : jina);
  QUrlQuery dotaz;
  dotaz.addQueryItem(QStringLiteral("date"), den.toString(QStringLiteral("dd.MM.yyyy")));
  adresa.setQuery(dotaz);
  return adresa;
}

int LimitStahovaniKurzu() {
  bool ok = false;
  const int limit = qEnvironmentVariableIntValue("TARVION_KURZY_CNB_LIMIT_MS", &ok);
  // A missing, non-numeric, zero or negative value falls back to the default.
  return ok && limit > 0 ? limit : kLimitStahovaniKurzuMs;
}

StahovaniKurzu::StahovaniKurzu(QObject* rodic)
    : QObject(rodic), sit_(new QNetworkAccessManager(this)), casovac_(new QTimer(this)) {
  casovac_->setSingleShot(true);
  connect(casovac_, &QTimer::timeout, this, [this] {
    if (!odpoved_) return;
    vyprselo_ = true;
    // abort() makes the reply emit finished, so a timeout ends in dokonceno like any other
    // failure, with vyprselo_ telling it why.
    odpoved_->abort();  // finished follows, with the reason of the limit
  });
}

StahovaniKurzu::~StahovaniKurzu() { zrus(); }

void StahovaniKurzu::spust(const QDate& den, int limitMs) {
  zrus();
  vyprselo_ = false;
  limitMs_ = limitMs;
  QNetworkRequest pozadavek(AdresaKurzovnihoListku(den));
  pozadavek.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
  // Nothing cached: a list asked for again must be the bank's answer of now.
  pozadavek.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
  odpoved_ = sit_->get(pozadavek);
  connect(odpoved_, &QNetworkReply::finished, this, &StahovaniKurzu::dokonceno);
  casovac_->start(limitMs);
}

void StahovaniKurzu::zrus() {
  casovac_->stop();
  if (!odpoved_) return;
  QNetworkReply* odpoved = odpoved_;
  odpoved_ = nullptr;
  // Disconnecting before abort() stops the finished signal it emits from reaching dokonceno, so a
  // cancelled download emits no hotovo.
  odpoved->disconnect(this);
  odpoved->abort();
  odpoved->deleteLater();
}

void StahovaniKurzu::dokonceno() {
  casovac_->stop();
  QNetworkReply* odpoved = odpoved_;
  odpoved_ = nullptr;
  // odpoved_ is cleared first, so a repeated finished for the same reply, or one after zrus,
  // returns here.
  if (!odpoved) return;
  odpoved->deleteLater();
  // A timeout is checked first, so it wins over whatever status the abort leaves. A status of 0
  // means there was no HTTP answer, which is left to the network error check.
  const int http = odpoved->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  QString chyba;
  if (vyprselo_) {
    // The limit is shown in seconds with a decimal comma: 10000 ms prints 10, and 2500 ms prints
    // 2,5.
    chyba = QStringLiteral("Server ČNB neodpověděl do %1 s.")
                .arg(QString::number(limitMs_ / 1000.0, 'g', 3).replace(u'.', u','));
  } else if (http != 0 && (http < 200 || http > 299)) {
    chyba = QStringLiteral("Server ČNB odmítl žádost (HTTP %1).").arg(http);
  } else if (odpoved->error() != QNetworkReply::NoError) {
    // Qt's own reason is English; it is kept only as the detail in brackets.
    chyba = QStringLiteral(
                "Nelze se spojit se serverem ČNB (%1). Zkontrolujte připojení "
                "k internetu.")
                .arg(odpoved->errorString());
  }
  // The body is read only when there is no reason, so hotovo never carries both data and a reason.
  const QByteArray data = chyba.isEmpty() ? odpoved->readAll() : QByteArray();
  emit hotovo(data, chyba);
}

QByteArray StahniKurzovniListek(const QDate& den, int limitMs) {
  StahovaniKurzu stahovani;
  QEventLoop smycka;
  QByteArray data;
  QString chyba;
  bool konec = false;
  QObject::connect(&stahovani, &StahovaniKurzu::hotovo, [&](const QByteArray& d, const QString& c) {
    data = d;
    chyba = c;
    konec = true;
    smycka.quit();
  });
  stahovani.spust(den, limitMs);
  // The flag skips exec() if hotovo already came during spust, since a quit() issued before exec()
  // would not end the loop.
  if (!konec) smycka.exec();
  if (!chyba.isEmpty()) throw Chyba(QStringLiteral("Kurzovní lístek ČNB nebyl stažen. ") + chyba);
  return data;
}
