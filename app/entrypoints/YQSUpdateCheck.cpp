#include "app/entrypoints/YQSUpdateCheck.h"

#include "app/core/seams/QXAppReleaseTracking.h"

#include "platform/core/PreferencesSuite.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <algorithm>

YQSUpdateCheck::YQSUpdateCheck(QObject* parent)
    : QObject(parent)
{
}

bool YQSUpdateCheck::automaticallyChecksForUpdates() const
{
    return platform::PreferencesSuite::standard()->value(QString::fromLatin1(automaticChecksKey)).toBool();
}

void YQSUpdateCheck::setAutomaticallyChecksForUpdates(bool enabled)
{
    if (enabled == automaticallyChecksForUpdates())
        return;
    auto standard = platform::PreferencesSuite::standard();
    standard->setValue(QString::fromLatin1(automaticChecksKey), enabled);
    standard->synchronize();
    emit automaticallyChecksForUpdatesChanged();
}

void YQSUpdateCheck::checkForUpdates()
{
    const QString address
        = platform::PreferencesSuite::standard()->value(QString::fromLatin1(feedURLKey)).toString().trimmed();
    const QUrl feed(address);
    if (address.isEmpty() || !feed.isValid() || feed.scheme() != QLatin1String("https")) {
        // Nothing is sent without a secure feed address of the user's own choosing; an address of
        // another kind is named as such, so that the user can mend it.
        const QString outcome = address.isEmpty() || !feed.isValid() || feed.scheme().isEmpty()
            ? QStringLiteral("no update source")
            : QStringLiteral("insecure source");
        QTimer::singleShot(0, this, [this, outcome] { emit checkFinished(outcome); });
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(feed);
    // A server that takes the connection and never answers does not hold the check for ever.
    request.setTransferTimeout(checkTimeoutMs);
    m_isChecking = true;
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        m_isChecking = false;
        platform::PreferencesSuite::standard()->setValue(
            QString::fromLatin1(lastCheckTimeKey), QDateTime::currentDateTimeUtc());
        armSchedule();
        if (reply->error() != QNetworkReply::NoError) {
            emit checkFinished(QStringLiteral("check failed"));
            return;
        }
        // The feed lists releases with their build numbers as version="N" attributes.
        static const QRegularExpression version(QStringLiteral("version=\"(\\d+)\""));
        qint64 newest = 0;
        auto it = version.globalMatch(QString::fromUtf8(reply->read(1 << 20)));
        while (it.hasNext())
            newest = std::max(newest, it.next().captured(1).toLongLong());
        emit checkFinished(newest > QXAppReleaseTracking::bundleVersion() ? QStringLiteral("update available")
                                                                          : QStringLiteral("up to date"));
    });
}

namespace {

// Timers count in milliseconds up to about 24 days: a longer wait is taken in steps.
int timerStepMs(qint64 seconds)
{
    return int(std::clamp<qint64>(seconds, 0, 7 * 24 * 60 * 60) * 1000);
}

} // namespace

qint64 YQSUpdateCheck::checkIntervalSeconds() const
{
    bool isNumber = false;
    const qint64 stored
        = platform::PreferencesSuite::standard()->value(QString::fromLatin1(checkIntervalKey)).toLongLong(&isNumber);
    // An interval under an hour (or none, or a damaged one) is the default: the feed's server is
    // not to be asked every few seconds.
    return isNumber && stored >= 60 * 60 ? stored : defaultCheckIntervalSeconds;
}

qint64 YQSUpdateCheck::secondsUntilDue() const
{
    const QDateTime last
        = platform::PreferencesSuite::standard()->value(QString::fromLatin1(lastCheckTimeKey)).toDateTime();
    if (!last.isValid())
        return 0;
    // A last check in the future (a clock set back) counts as now.
    const qint64 since = std::max<qint64>(0, last.secsTo(QDateTime::currentDateTimeUtc()));
    return std::max<qint64>(0, checkIntervalSeconds() - since);
}

void YQSUpdateCheck::scheduleAutomaticChecks()
{
    if (m_schedule)
        return;
    m_schedule = new QTimer(this);
    m_schedule->setSingleShot(true);
    connect(m_schedule, &QTimer::timeout, this, [this] {
        if (!automaticallyChecksForUpdates() || m_isChecking)
            return;
        if (secondsUntilDue() > 0) {
            armSchedule(); // one step of a long wait
            return;
        }
        checkForUpdates();
        // Without a secure feed nothing was sent and no check is recorded: look again an interval
        // later. A check that was sent arms the next one when it ends.
        if (!m_isChecking)
            m_schedule->start(timerStepMs(checkIntervalSeconds()));
    });
    connect(this, &YQSUpdateCheck::automaticallyChecksForUpdatesChanged, this, &YQSUpdateCheck::armSchedule);
    armSchedule();
}

void YQSUpdateCheck::armSchedule()
{
    if (!m_schedule)
        return;
    m_schedule->stop();
    if (automaticallyChecksForUpdates() && !m_isChecking)
        m_schedule->start(timerStepMs(secondsUntilDue()));
}
