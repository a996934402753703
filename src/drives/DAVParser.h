#pragma once

#include "drives/DAVResponse.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// Reads a multistatus answer into its responses. Elements are matched by their local name
// (the text after the first ":"), whatever their prefix or namespace. A document with a
// document type declaration is refused, and entities are never expanded. Any thread; one
// parser per listing.
class DAVParser
{
public:
    // Nothing, after logging why, when the bytes are not well-formed XML.
    std::optional<QList<DAVResponse>> parse(const QByteArray& data);

    // "getcontentlength": base 10 with an optional sign; 0 when empty, not a number or out
    // of range.
    static qint64 contentLength(const QString& text);

private:
    void startElement(const QString& name);
    void characters(const QString& text);
    void endElement();
    void parseError(const QString& description);

    QList<DAVResponse> responses_;
    DAVResponse currentResponse_;
    QStringList currentElementPath_;
    QString currentValue_;
    bool isParsingResourceType_ = false;
};

} // namespace orvane
