#include "core/net/WebService.h"

#include "core/net/BodyDecoder.h"
#include "core/net/NetworkReplies.h"
#include "core/net/URLError.h"
#include "core/net/WebURL.h"

#include <QCoro/QCoroNetworkReply>
#include <QHash>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

#include <memory>

namespace orvane {

namespace {

// Some servers hide their start page from clients that do not look like a browser.
const QByteArray userAgent = QByteArrayLiteral(
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36");
const QByteArray acceptTypes =
    QByteArrayLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
const QByteArray acceptLanguages = QByteArrayLiteral("zh-CN,zh;q=0.9,en;q=0.8");

QString decodePage(const QByteArray& bytes, const QByteArray& contentType)
{
    QStringDecoder decoder = bodyDecoder(contentType);
    // Bytes that are not text in the charset become replacement characters: a title is
    // still worth having when some other part of the page is broken (or was cut off).
    return decoder.decode(bytes);
}

// The named references pages put into titles; others stay as written.
const QHash<QString, char32_t>& namedEntities()
{
    static const QHash<QString, char32_t> entities{
        {QStringLiteral("amp"), U'&'},        {QStringLiteral("lt"), U'<'},
        {QStringLiteral("gt"), U'>'},         {QStringLiteral("quot"), U'"'},
        {QStringLiteral("apos"), U'\''},      {QStringLiteral("nbsp"), U'\u00A0'},
        {QStringLiteral("copy"), U'\u00A9'},  {QStringLiteral("reg"), U'\u00AE'},
        {QStringLiteral("trade"), U'\u2122'}, {QStringLiteral("middot"), U'\u00B7'},
        {QStringLiteral("bull"), U'\u2022'},  {QStringLiteral("hellip"), U'\u2026'},
        {QStringLiteral("ndash"), U'\u2013'}, {QStringLiteral("mdash"), U'\u2014'},
        {QStringLiteral("lsquo"), U'\u2018'}, {QStringLiteral("rsquo"), U'\u2019'},
        {QStringLiteral("ldquo"), U'\u201C'}, {QStringLiteral("rdquo"), U'\u201D'},
        {QStringLiteral("laquo"), U'\u00AB'}, {QStringLiteral("raquo"), U'\u00BB'},
        {QStringLiteral("euro"), U'\u20AC'},  {QStringLiteral("yen"), U'\u00A5'},
        {QStringLiteral("pound"), U'\u00A3'}, {QStringLiteral("cent"), U'\u00A2'},
        {QStringLiteral("sect"), U'\u00A7'},  {QStringLiteral("deg"), U'\u00B0'},
        {QStringLiteral("times"), U'\u00D7'}, {QStringLiteral("divide"), U'\u00F7'},
    };
    return entities;
}

// The character a reference's name stands for ("amp", "#38", "#x26"); nothing when it stands
// for none.
std::optional<char32_t> referencedCharacter(QStringView name)
{
    if (name.startsWith(u'#')) {
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        const QStringView digits = name.mid(hex ? 2 : 1);
        // More digits than any code point needs would only overflow.
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        bool ok = false;
        const uint value = digits.toUInt(&ok, hex ? 16 : 10);
        const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
        if (!ok || value == 0 || value > 0x10FFFF || surrogate)
            return std::nullopt;
        return char32_t(value);
    }
    const auto found = namedEntities().constFind(name.toString());
    if (found == namedEntities().constEnd())
        return std::nullopt;
    return *found;
}

} // namespace

WebService::WebService()
{
    session_.setTransferTimeout(static_cast<int>(std::chrono::milliseconds(requestTimeout).count()));
    session_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QCoro::Task<QString> WebService::fetchTitle(QString urlText)
{
    const QUrl url = weburl::parseForFetch(urlText);

    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", userAgent);
    request.setRawHeader("Accept", acceptTypes);
    request.setRawHeader("Accept-Language", acceptLanguages);
    const std::unique_ptr<QNetworkReply> reply(session_.get(request));

    QByteArray page;
    bool cutOff = false;
    const auto take = [&page, &cutOff, target = reply.get()] {
        if (cutOff)
            return;
        page += target->read(maxPageBytes - page.size());
        if (page.size() >= maxPageBytes) {
            cutOff = true;
            target->abort();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), take);
    co_await net::finished(reply.get());
    take();

    // Cutting a page off aborts it; that is not a failure of the request.
    if (!cutOff) {
        if (const std::optional<URLError> failure = URLError::fromReply(*reply)) {
            // Nobody else aborts the reply: the session's time-out did.
            if (failure->code() == URLError::Code::cancelled)
                throw URLError(URLError::Code::timedOut);
            throw *failure;
        }
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        throw URLError(URLError::Code::badServerResponse);

    co_return titleOf(decodePage(page, reply->rawHeader("Content-Type")));
}

QString WebService::titleOf(QStringView page)
{
    // The first "<title>" and the first "</title>" after it are what the pattern
    // "<title>(.*?)</title>" matches. When no end follows the first start, none follows a
    // later one either; searching by hand keeps a hostile page from costing quadratic time.
    static constexpr QStringView open = u"<title>";
    static constexpr QStringView close = u"</title>";
    const qsizetype start = page.indexOf(open, 0, Qt::CaseInsensitive);
    if (start < 0)
        return {};
    const qsizetype textStart = start + open.size();
    const qsizetype end = page.indexOf(close, textStart, Qt::CaseInsensitive);
    if (end < 0)
        return {};
    // As a browser shows it: line breaks and indentation of the markup are not part of it.
    return decodeEntities(page.mid(textStart, end - textStart).toString().simplified());
}

QString WebService::decodeEntities(QStringView text)
{
    // Long enough for every name of the table and every numeric reference.
    constexpr qsizetype longestName = 10;
    QString decoded;
    decoded.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'&') {
            decoded.append(text[i++]);
            continue;
        }
        const qsizetype semicolon = text.indexOf(u';', i + 1);
        if (semicolon > i + 1 && semicolon - i - 1 <= longestName) {
            if (const auto character = referencedCharacter(text.mid(i + 1, semicolon - i - 1))) {
                decoded.append(QString::fromUcs4(&*character, 1));
                i = semicolon + 1;
                continue;
            }
        }
        decoded.append(text[i++]);
    }
    return decoded;
}

} // namespace orvane
