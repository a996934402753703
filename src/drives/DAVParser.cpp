#include "drives/DAVParser.h"

#include "core/platform/Log.h"

#include <pugixml.hpp>

#include <vector>

namespace orvane {

namespace {

QString localName(const char* name)
{
    const QString text = QString::fromUtf8(name);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return colon < 0 ? text : text.mid(colon + 1);
}

// Just past the '>' of the end tag of a "response" element (any prefix) that starts at `at`
// with "</"; nothing when no such tag starts there.
std::optional<qsizetype> responseEndTag(QByteArrayView data, qsizetype at)
{
    qsizetype nameEnd = at + 2;
    while (nameEnd < data.size() && data.at(nameEnd) != '>' && !QChar::isSpace(uchar(data.at(nameEnd))))
        ++nameEnd;
    QByteArrayView name = data.sliced(at + 2, nameEnd - at - 2);
    if (const qsizetype colon = name.indexOf(':'); colon >= 0)
        name = name.sliced(colon + 1);
    if (name != QByteArrayView("response"))
        return std::nullopt;
    qsizetype close = nameEnd;
    while (close < data.size() && QChar::isSpace(uchar(data.at(close))))
        ++close;
    if (close >= data.size() || data.at(close) != '>')
        return std::nullopt;
    return close + 1;
}

// The "response" end tags of a document, found by its bytes: only where to stop parsing. A
// tag spelled inside a comment or CDATA section stops the parse early, never late.
struct ResponseEnds
{
    // Tags found, up to one past the limit.
    qsizetype count = 0;
    // Just past the last tag found within the limit; 0 when there is none.
    qsizetype end = 0;
};

ResponseEnds responseEnds(QByteArrayView data, qsizetype limit)
{
    ResponseEnds ends;
    for (qsizetype at = data.indexOf("</"); at >= 0; at = data.indexOf("</", at + 2)) {
        const std::optional<qsizetype> end = responseEndTag(data, at);
        if (!end)
            continue;
        if (ends.count++ == limit)
            break;
        ends.end = *end;
    }
    return ends;
}

} // namespace

DAVParser::DAVParser(qsizetype maxResponses)
    : maxResponses_(maxResponses)
{}

qint64 DAVParser::contentLength(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // toLongLong accepts blanks and a base prefix; only a sign and decimal digits count here.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-'));
        if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return 0;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? value : 0;
}

std::optional<QList<DAVResponse>> DAVParser::parse(const QByteArray& data, bool cut)
{
    responses_.clear();
    currentResponse_ = DAVResponse();
    currentElementPath_.clear();
    currentValue_.clear();
    isParsingResourceType_ = false;
    stoppedEarly_ = cut;

    // The tree costs several times the bytes it is parsed from: only the bytes up to the end
    // of the last response taken are parsed. A document that holds more, or a cut one, then
    // ends with its elements open, which is no fault of its own.
    qsizetype parsed = data.size();
    if (const ResponseEnds ends = responseEnds(data, maxResponses_); ends.count > maxResponses_ || cut) {
        stoppedEarly_ = true;
        parsed = ends.end;
        if (parsed == 0)
            return responses_;
    }
    const bool shortened = parsed < data.size();

    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(
        data.constData(), size_t(parsed), pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata,
        pugi::encoding_auto);
    // Bytes that stop short end with elements open, or inside a comment or section a stop
    // found by the bytes fell in: a fault there is the stop's, not the document's.
    const bool openAtTheEnd = (shortened || cut) && result.offset >= ptrdiff_t(parsed) - 1;
    QString failure;
    if (!result && !openAtTheEnd) {
        failure = QString::fromUtf8(result.description()) + QStringLiteral(" at offset ") +
                  QString::number(result.offset);
    } else {
        for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
            if (node.type() == pugi::node_doctype) {
                failure = QStringLiteral("document type declarations are not accepted");
                break;
            }
        }
    }
    if (!failure.isEmpty()) {
        parseError(failure);
        ORV_LOG(QStringLiteral("parse(data:)"), QStringLiteral("WebDAV XML parsing failed: ") + failure);
        return std::nullopt;
    }

    // The tree is walked as a stream of start, text and end events, without recursion: a
    // hostile answer may nest elements a million deep.
    std::vector<pugi::xml_node> open;
    pugi::xml_node node = document.first_child();
    while (node && responses_.size() < maxResponses_) {
        if (node.type() == pugi::node_element) {
            startElement(localName(node.name()));
            if (node.first_child()) {
                open.push_back(node);
                node = node.first_child();
                continue;
            }
            endElement();
        } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            characters(QString::fromUtf8(node.value()));
        }
        while (!node.next_sibling() && !open.empty()) {
            node = open.back();
            open.pop_back();
            endElement();
        }
        node = node.next_sibling();
    }
    return responses_;
}

void DAVParser::startElement(const QString& name)
{
    currentElementPath_.append(name);
    currentValue_.clear();
    if (name == QLatin1String("response"))
        currentResponse_ = DAVResponse();
    else if (name == QLatin1String("resourcetype"))
        isParsingResourceType_ = true;
    else if (name == QLatin1String("collection") && isParsingResourceType_)
        currentResponse_.isCollection = true;
}

void DAVParser::characters(const QString& text)
{
    currentValue_ += text;
}

void DAVParser::endElement()
{
    const QString value = currentValue_.trimmed();
    const QString name = currentElementPath_.isEmpty() ? QString() : currentElementPath_.takeLast();
    if (name == QLatin1String("response")) {
        if (!currentResponse_.href.isEmpty())
            responses_.append(currentResponse_);
    } else if (name == QLatin1String("href")) {
        currentResponse_.href = value;
    } else if (name == QLatin1String("displayname")) {
        currentResponse_.displayName = value;
    } else if (name == QLatin1String("creationdate")) {
        currentResponse_.creationDate = value;
    } else if (name == QLatin1String("getlastmodified")) {
        currentResponse_.lastModified = value;
    } else if (name == QLatin1String("getcontentlength")) {
        currentResponse_.contentLength = contentLength(value);
    } else if (name == QLatin1String("resourcetype")) {
        isParsingResourceType_ = false;
    }
    currentValue_.clear();
}

void DAVParser::parseError(const QString& description)
{
    ORV_LOG(QStringLiteral("parser(_:parseErrorOccurred:)"),
            QStringLiteral("WebDAV XML parse error: ") + description);
}

} // namespace orvane
