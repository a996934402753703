#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane {

// The query of a URL as name → value. An item without a value maps to the empty text; of
// repeated names the last wins; an invalid URL or one without a query gives an empty map.
QMap<QString, QString> queryParameters(const QUrl& url);

// The largest body fetchText reads; a longer one gives nothing.
inline constexpr qint64 fetchTextLimit = 64 * 1024;

// One GET of an http(s) URL; the body as text in the charset the answer declares (UTF-8 when
// it declares none or one this system cannot read), trimmed of white space at both ends.
// An empty body is the empty text. Nothing on any failure: not http(s), a transfer error, a
// status outside 2xx, a body over fetchTextLimit, or bytes that are not text in that charset.
QCoro::Task<std::optional<QString>> fetchText(QString url);

// The playable links a page link stands for, in order. A recognised link answers itself
// (normalised: trimmed and with "https://" in front when typed without a scheme); an
// unrecognised one comes back unchanged as the only element. customPatterns are the user's
// own link patterns (the video settings' list), read by the caller at each call.
QCoro::Task<QStringList> resolveVideoLinks(QString link, QStringList customPatterns);

} // namespace orvane
