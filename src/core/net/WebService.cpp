#include "core/net/WebService.h"

#include "core/net/HTMLPageDecoder.h"
#include "core/net/NetworkReplies.h"
#include "core/net/ReplyGuard.h"
#include "core/net/URLError.h"
#include "core/net/WebURL.h"

#include <QCoro/QCoroNetworkReply>
#include <QHash>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextBoundaryFinder>

#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace orvane {

namespace {

// Sent with every fetch, and nothing of our own besides: some servers hide their start page
// from clients that do not look like a browser.
const std::array<std::pair<QByteArray, QByteArray>, 3> requestHeaders{{
    {QByteArrayLiteral("User-Agent"),
     QByteArrayLiteral("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36")},
    {QByteArrayLiteral("Accept"), QByteArrayLiteral("text/html; charset=utf-8")},
    {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/html; charset=utf-8")},
}};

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

bool isHTMLSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Finds a text's next occurrence of one needle from ever later positions in linear time
// overall: a hostile title full of "<a" or "<!--" that never close must not cost quadratic time.
class NextOccurrence
{
public:
    NextOccurrence(QStringView text, QStringView needle)
        : text_(text)
        , needle_(needle)
    {}

    // Where the needle next starts at or after `from`; -1 when it does not.
    qsizetype from(qsizetype from)
    {
        if (found_ != -1 && found_ < from)
            found_ = text_.indexOf(needle_, from);
        return found_;
    }

private:
    QStringView text_;
    QStringView needle_;
    qsizetype found_ = -2;
};

bool isASCIILetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Whether "<" followed by `c` may begin markup.
bool startsMarkup(QChar c)
{
    return isASCIILetter(c) || c == u'/' || c == u'!' || c == u'?';
}

// Where the markup that starts at text[at] ("<b>", "</span>", "<!-- … -->", "<!DOCTYPE …>")
// ends, just past its close; nothing when no markup starts there, as in "a < b", or it never
// ends.
std::optional<qsizetype> markupEnd(QStringView text, qsizetype at, NextOccurrence& tagClose,
                                   NextOccurrence& commentClose)
{
    const QStringView rest = text.sliced(at);
    if (rest.startsWith(u"<!--")) {
        const qsizetype close = commentClose.from(at + 4);
        return close < 0 ? std::nullopt : std::optional(close + 3);
    }
    const bool tag = rest.size() > 1 && (isASCIILetter(rest[1]) || rest[1] == u'!' || rest[1] == u'?' ||
                                         (rest[1] == u'/' && rest.size() > 2 && isASCIILetter(rest[2])));
    if (!tag)
        return std::nullopt;
    const qsizetype close = tagClose.from(at + 1);
    return close < 0 ? std::nullopt : std::optional(close + 1);
}

// The first `count` user-visible characters: a letter with its accents or an emoji made of
// several code points is kept whole or left out whole.
QString firstCharacters(const QString& text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    while (finder.toNextBoundary() >= 0) {
        if (++seen == count) {
            QString cut = text.left(finder.position());
            // The space before a word that was cut off ends nothing.
            if (cut.endsWith(u' '))
                cut.chop(1);
            return cut;
        }
    }
    return text;
}

} // namespace

WebService::WebService(std::chrono::milliseconds requestTimeout)
{
    session_.setTransferTimeout(static_cast<int>(requestTimeout.count()));
    session_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QCoro::Task<QString> WebService::fetchHTML(QString urlText)
{
    const QUrl url = weburl::parseForFetch(urlText);

    QNetworkRequest request(url);
    for (const auto& [name, value] : requestHeaders)
        request.setRawHeader(name, value);
    const net::ReplyLimits limits{.maxBytes = maxAnswerBytes, .deadline = pageDeadline};
    net::boundDecompression(request, limits, net::ReplyGuard::Body::leftInReply);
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
    // Taken before the guard hears of a piece, so that what waits in the reply stays small and
    // the guard refuses only a page that declares itself past its bound.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), take);
    // The guard holds Qt's read-ahead back to its bound (the page would otherwise pile up in
    // the reply faster than it is cut) and ends headers that never end, or a page sent a byte
    // at a time.
    const net::ReplyGuard guard(reply.get(), limits, net::ReplyGuard::Body::leftInReply);
    co_await net::finished(reply.get());
    take();

    // Cutting a page off aborts it; that is not a failure of the request.
    if (!cutOff) {
        if (guard.verdict() == net::ReplyGuard::Verdict::tooLarge)
            throw URLError(URLError::Code::dataLengthExceedsMaximum);
        if (const std::optional<URLError> failure = URLError::fromReply(*reply)) {
            // Nobody else aborts the reply: the session's time-out or the guard's deadline did.
            if (failure->code() == URLError::Code::cancelled)
                throw URLError(URLError::Code::timedOut);
            throw *failure;
        }
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        throw URLError(URLError::Code::badServerResponse);

    co_return decodeHTMLPage(page, reply->rawHeader("Content-Type"));
}

QCoro::Task<QString> WebService::fetchTitle(QString url)
{
    const QString html = co_await fetchHTML(std::move(url));
    co_return titleOf(html);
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

    // As a browser shows it: line breaks and indentation of the markup are not part of it, and
    // control characters would only garble a site name.
    // Control characters go before the markup is read: dropped afterwards, one could join a
    // "<" to a letter into a tag.
    QString written;
    written.reserve(end - textStart);
    for (const QChar c : page.sliced(textStart, end - textStart)) {
        if (isHTMLSpace(c) || c.category() != QChar::Other_Control)
            written.append(c);
    }
    const QString decoded = decodeHTMLEntities(written);
    QString title;
    title.reserve(decoded.size());
    bool pendingSpace = false;
    for (const QChar c : decoded) {
        if (isHTMLSpace(c)) {
            pendingSpace = !title.isEmpty();
            continue;
        }
        if (c.category() == QChar::Other_Control)
            continue;
        if (pendingSpace)
            title.append(u' ');
        pendingSpace = false;
        title.append(c);
    }
    return firstCharacters(title, maxTitleLength);
}

QString WebService::decodeHTMLEntities(QStringView text)
{
    // Long enough for every name of the table and every numeric reference.
    constexpr qsizetype longestName = 10;
    QString decoded;
    decoded.reserve(text.size());
    NextOccurrence tagClose(text, u">");
    NextOccurrence commentClose(text, u"-->");
    // A "<", "</" or "<!--" that starts no markup stays; markup removed after it must not join
    // it to what follows into new markup ("<<b>i>" is not "<i>", "</<b>i>" not "</i>",
    // "<!-- -<b>->" no comment).
    bool markupRemoved = false;
    bool commentLeftOpen = false;
    const auto append = [&](QStringView piece) {
        if (markupRemoved && !piece.isEmpty() &&
            ((decoded.endsWith(u'<') && startsMarkup(piece.front())) ||
             (decoded.endsWith(u"</") && isASCIILetter(piece.front())) ||
             (commentLeftOpen && decoded.endsWith(u'-') && (piece.front() == u'-' || piece.front() == u'>'))))
            decoded.append(u' ');
        markupRemoved = false;
        decoded.append(piece);
    };
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'<') {
            if (const std::optional<qsizetype> after = markupEnd(text, i, tagClose, commentClose)) {
                i = *after;
                markupRemoved = true;
                continue;
            }
            commentLeftOpen = commentLeftOpen || text.sliced(i).startsWith(u"<!--");
        } else if (text[i] == u'&') {
            // Only as far as the longest name: a run of "&" without ";" must not cost quadratic time.
            const QStringView name = text.sliced(i + 1).left(longestName + 1);
            const qsizetype length = name.indexOf(u';');
            if (length > 0) {
                if (const auto character = referencedCharacter(name.left(length))) {
                    append(QString::fromUcs4(&*character, 1));
                    i += length + 2;
                    continue;
                }
            }
        }
        append(text.sliced(i++, 1));
    }
    return decoded;
}

} // namespace orvane
