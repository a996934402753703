// Page titles: a server's start page, read to name a new site after it.
//
// Input: one selector byte (0: the page's bytes, after a Content-Type ended by a NUL, read as
// the fetch reads them and then its title; 1: the title of a text; 2: the references and
// markup of a text), then the text.
// Properties: no crash and no hang (the readers are linear: libFuzzer's time-out catches a
// costly shape); a title is trimmed, has no runs of spaces, no control characters and at
// most the allowed length; the page's own markup never reaches the result, also not when
// removing some of it would join the rest into new markup (checked with every "&" made
// plain, so that references, which may spell "<" on purpose, play no part).

#include "FuzzTarget.h"

#include "core/net/HTMLPageDecoder.h"
#include "core/net/WebService.h"

#include <QTextBoundaryFinder>

namespace orvane {
namespace {

qsizetype visibleCharacters(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

void checkTitle(const QString& title)
{
    // As a browser's title: the HTML white space (not a no-break space) is trimmed and collapsed.
    const auto isHTMLSpace = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
    };
    fuzz::check(title.isEmpty() || (!isHTMLSpace(title.front()) && !isHTMLSpace(title.back())),
                "a title is trimmed", title);
    fuzz::check(!title.contains(QLatin1String("  ")), "a title has no runs of spaces", title);
    fuzz::check(std::none_of(title.cbegin(), title.cend(),
                             [](QChar c) { return c.category() == QChar::Other_Control; }),
                "a title has no control characters", title);
    fuzz::check(visibleCharacters(title) <= WebService::maxTitleLength, "a title is cut to its length",
                title);
}

// What is left of the page's markup is read as markup again: nothing more may go.
void checkNoMarkupLeft(const QString& text, const char* property)
{
    fuzz::check(WebService::decodeHTMLEntities(text) == text, property, text);
}

QString withPlainAmpersands(QString text)
{
    return text.replace(u'&', u'+');
}

void checkPageTitle(const QString& page)
{
    checkTitle(WebService::titleOf(page));
    checkNoMarkupLeft(WebService::titleOf(withPlainAmpersands(page)), "no markup of the page in its title");
}

} // namespace
} // namespace orvane

ORVANE_FUZZ_TARGET(page_titles)
{
    using namespace orvane;
    fuzz::FuzzInput input(data, size);
    switch (input.takeByte() % 3) {
    case 0: {
        const QByteArray contentType = input.takeText(128);
        checkPageTitle(decodeHTMLPage(input.rest(), contentType));
        break;
    }
    case 1:
        checkPageTitle(QString::fromUtf8(input.rest()));
        break;
    case 2: {
        const QString text = QString::fromUtf8(input.rest());
        WebService::decodeHTMLEntities(text);
        checkNoMarkupLeft(WebService::decodeHTMLEntities(withPlainAmpersands(text)),
                          "no markup of the text after decoding it");
        break;
    }
    }
    return 0;
}
