/*
 * Decides when a usage event is due and hands it to a sender. The constructor settles the sender,
 * restores the last recorded date from the preferences and starts a repeating timer. Each tick
 * runs dailyCount, which stops at the first condition that fails: a sender, the user's consent,
 * then more than a day elapsed. When all hold, it updates the date in memory, sends through
 * appLaunched and stores the date, so the interval carries over to the next start.
 */
#include "app/entrypoints/pellumTracker.h"

#include "platform/core/Clock.h"
#include "platform/core/PreferencesSuite.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimeZone>
#include <QUrlQuery>

// The endpoint and site id are given at build time; an ordinary build has neither and sends
// nothing.
#ifndef ZV_USAGE_ENDPOINT
#define ZV_USAGE_ENDPOINT ""
#endif
#ifndef ZV_USAGE_SITE_ID
#define ZV_USAGE_SITE_ID ""
#endif

namespace {

// Converts the clock's seconds to whole milliseconds, dropping any finer fraction: 1.5 seconds
// becomes 1500.
QDateTime nowAsDateTime()
{
    return QDateTime::fromMSecsSinceEpoch(
        qint64(platform::Clock::current().now().timeIntervalSince1970() * 1000), QTimeZone::utc());
}

void sendToEndpoint(const QVariantMap& event)
{
    static QNetworkAccessManager* network = new QNetworkAccessManager; // lives until the process ends
    QUrl url(QString::fromUtf8(ZV_USAGE_ENDPOINT));
    if (url.scheme() != QLatin1String("https"))
        return; // only ever over TLS
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("idsite"), QString::fromUtf8(ZV_USAGE_SITE_ID));
    query.addQueryItem(QStringLiteral("e_c"), event.value(QStringLiteral("category")).toString());
    query.addQueryItem(QStringLiteral("e_a"), event.value(QStringLiteral("action")).toString());
    query.addQueryItem(QStringLiteral("e_n"), event.value(QStringLiteral("name")).toString());
    query.addQueryItem(QStringLiteral("e_v"), event.value(QStringLiteral("value")).toString());
    QNetworkRequest request(url);
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // The fields travel in the request body, not in the address. The finished signal also follows
    // a failed request, so the reply is released either way.
    QNetworkReply* reply = network->post(request, query.toString(QUrl::FullyEncoded).toUtf8());
    // Fire and forget: the result is not looked at.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

} // namespace

bool pellumTracker::hasConfiguredEndpoint()
{
    return !QString::fromUtf8(ZV_USAGE_ENDPOINT).isEmpty() && !QString::fromUtf8(ZV_USAGE_SITE_ID).isEmpty();
}

pellumTracker::pellumTracker(Sender sender, QObject* parent)
    : QObject(parent)
    , m_sender(std::move(sender))
{
    // A sender passed by the caller takes precedence over the built-in one.
    if (!m_sender && hasConfiguredEndpoint())
        m_sender = sendToEndpoint;
    const QVariant stored
        = platform::PreferencesSuite::standard()->value(QString::fromLatin1(lastUsedDateKey));
    // A missing, mistyped or invalid value leaves the date empty, and the first permitted check
    // then sends without waiting.
    if (stored.typeId() == QMetaType::QDateTime && stored.toDateTime().isValid())
        m_recordedDate = stored.toDateTime();
    m_timer = platform::TimerSource::current().repeating(timerInterval, [this] { dailyCount(); });
}

void pellumTracker::dailyCount()
{
    if (!m_sender)
        return;
    auto standard = platform::PreferencesSuite::standard();
    // Read again at every check, so a changed setting takes effect at the next tick without a
    // restart.
    if (!standard->value(QString::fromLatin1(enabledKey)).toBool())
        return;
    // Exactly 86,400,000 ms after the recorded date still returns; one millisecond more passes.
    const QDateTime now = nowAsDateTime();
    // A clock set back gives a negative difference: nothing until a day after the stored date.
    if (m_recordedDate && m_recordedDate->msecsTo(now) <= 86400 * 1000LL)
        return;
    // The date advances whatever becomes of the request, so a failed send is not tried again until
    // another day has passed.
    m_recordedDate = now;
    appLaunched();
    standard->setValue(QString::fromLatin1(lastUsedDateKey), now);
    standard->synchronize();
}

void pellumTracker::appLaunched()
{
    // Needs a non-empty m_sender, since calling an empty std::function throws; dailyCount has
    // checked it.
    m_sender({ { QStringLiteral("category"),
                   QString::fromLatin1(platform::PreferencesSuite::standardDomainName) },
        { QStringLiteral("action"), QStringLiteral("SW Version") },
        { QStringLiteral("name"), QCoreApplication::applicationVersion() }, { QStringLiteral("value"), 1 } });
}
