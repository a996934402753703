/*
 * Builds a multipart form body from fields whose header lines are rendered as they are appended.
 * contentLength, encode and encodeToFile each walk the fields in the same layout: opening,
 * content, line break, and one closing delimiter at the end. A change to that layout has to reach
 * all three, or the announced length no longer matches the bytes sent.
 */
#include "restiva/MultipartFormData.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryFile>

namespace orvane {

namespace {

const QByteArray crlf = QByteArrayLiteral("\r\n");

QByteArray randomBoundary()
{
    // Each number is padded to 16 hex digits, so the boundary is always 16 + 32 = 48 characters
    // long, within the 70 that multipart allows.
    const quint64 a = QRandomGenerator::global()->generate64();
    const quint64 b = QRandomGenerator::global()->generate64();
    return "orvane.boundary." + QByteArray::number(a, 16).rightJustified(16, '0') +
           QByteArray::number(b, 16).rightJustified(16, '0');
}

// Field and file names go inside a quoted header parameter: quotes and line breaks would
// end it early, so they are percent-encoded as RFC 7578 suggests.
QByteArray quotedParameter(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

} // namespace

MultipartFormData::MultipartFormData()
    : boundary_(randomBoundary())
{}

MultipartFormData::MultipartFormData(QByteArray boundary)
    : boundary_(std::move(boundary))
{}

void MultipartFormData::appendText(const QString& name, const QByteArray& content)
{
    fields_.push_back(Field{"Content-Disposition: form-data; name=" + quotedParameter(name) + crlf, content});
}

void MultipartFormData::appendFile(const QString& name, const QString& fileName, const QByteArray& mimeType,
                                   const QByteArray& content)
{
    fields_.push_back(Field{"Content-Disposition: form-data; name=" + quotedParameter(name) + "; filename=" +
                                quotedParameter(fileName) + crlf + "Content-Type: " + mimeType + crlf,
                            content});
}

QByteArray MultipartFormData::contentType() const
{
    return "multipart/form-data; boundary=" + boundary_;
}

QByteArray MultipartFormData::opening(const Field& field) const
{
    // The header lines already end in a line break; the extra one makes the empty line that
    // separates them from the content.
    return "--" + boundary_ + crlf + field.headers + crlf;
}

qint64 MultipartFormData::contentLength() const
{
    qint64 length = 0;
    for (const Field& field : fields_)
        length += opening(field).size() + field.content.size() + crlf.size();
    // The closing delimiter has two dashes on either side of the boundary. With a generated
    // boundary it takes 2 + 48 + 2 + 2 = 54 bytes, which is also the length of a form without
    // fields.
    return length + 2 + boundary_.size() + 2 + crlf.size();
}

QByteArray MultipartFormData::encode() const
{
    QByteArray body;
    body.reserve(contentLength());
    for (const Field& field : fields_)
        body += opening(field) + field.content + crlf;
    body += "--" + boundary_ + "--" + crlf;
    return body;
}

std::unique_ptr<QTemporaryFile> MultipartFormData::encodeToFile() const
{
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/orvane-upload-XXXXXX"));
    if (!file->open())
        return nullptr;
    bool written = true;
    for (const Field& field : fields_) {
        const QByteArray head = opening(field);
        // A short write counts as a failure, and after the first one the remaining writes are
        // skipped.
        written = written && file->write(head) == head.size();
        written = written && file->write(field.content) == field.content.size();
        written = written && file->write(crlf) == crlf.size();
    }
    const QByteArray closing = "--" + boundary_ + "--" + crlf;
    written = written && file->write(closing) == closing.size();
    // Flushing brings out write errors that buffering would hide until later. On failure the file
    // object goes out of scope here, which also removes the file.
    if (!written || !file->flush() || !file->seek(0))
        return nullptr;
    return file;
}

} // namespace orvane
