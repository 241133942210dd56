#include "app/entrypoints/YQSUpdateCheck.h"

#include "app/core/seams/QXAppReleaseTracking.h"

#include "platform/core/PreferencesSuite.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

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
    const QUrl feed(
        platform::PreferencesSuite::standard()->value(QString::fromLatin1(feedURLKey)).toString());
    if (!feed.isValid() || feed.scheme() != QLatin1String("https")) {
        // Nothing is sent without a secure feed address of the user's own choosing.
        QTimer::singleShot(0, this, [this] { emit checkFinished(QStringLiteral("no update source")); });
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkReply* reply = m_network->get(QNetworkRequest(feed));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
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
