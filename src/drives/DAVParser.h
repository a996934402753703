#pragma once

#include "drives/DAVResponse.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

namespace orvane {

// Reads a multistatus answer into its responses. Elements are matched by their local name
// (the text after the first ":"), whatever their prefix or namespace. A document with a
// document type declaration is refused, and entities are never expanded. Any thread; one
// parser per listing.
//
// The document is parsed whole into a tree several times its size, so a parser that takes a
// bounded number of responses parses only the bytes up to the end of the last of them.
class DAVParser
{
public:
    // Reads no more than `maxResponses` responses.
    explicit DAVParser(qsizetype maxResponses = std::numeric_limits<qsizetype>::max());

    // Nothing, after logging why, when the bytes are not well-formed XML. `cut`: the bytes are
    // the start of a longer answer, so a document that ends before it closes is no fault: the
    // responses that closed before the end are read.
    std::optional<QList<DAVResponse>> parse(const QByteArray& data, bool cut = false);
    // Whether the document held more than was read: a response past `maxResponses`, or the
    // rest of a cut answer.
    bool stoppedEarly() const { return stoppedEarly_; }

    // "getcontentlength": base 10 with an optional sign; 0 when empty, not a number or out
    // of range.
    static qint64 contentLength(const QString& text);

private:
    void startElement(const QString& name);
    void characters(const QString& text);
    void endElement();
    void parseError(const QString& description);

    qsizetype maxResponses_;
    bool stoppedEarly_ = false;
    QList<DAVResponse> responses_;
    DAVResponse currentResponse_;
    QStringList currentElementPath_;
    QString currentValue_;
    bool isParsingResourceType_ = false;
};

} // namespace orvane
