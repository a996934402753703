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

} // namespace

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

std::optional<QList<DAVResponse>> DAVParser::parse(const QByteArray& data)
{
    responses_.clear();
    currentElementPath_.clear();
    currentValue_.clear();
    isParsingResourceType_ = false;

    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(
        data.constData(), size_t(data.size()),
        pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata, pugi::encoding_auto);
    QString failure;
    if (!result) {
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
    while (node) {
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
