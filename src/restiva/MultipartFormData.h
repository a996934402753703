#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QTemporaryFile;

namespace orvane {

// A multipart/form-data body (RFC 7578): text fields and file fields in the order added.
class MultipartFormData
{
public:
    // Forms up to this many bytes are encoded in memory; larger ones go through a file.
    static constexpr qint64 encodingMemoryThreshold = 10'000'000;

    MultipartFormData();
    explicit MultipartFormData(QByteArray boundary);

    void appendText(const QString& name, const QByteArray& content);
    void appendFile(const QString& name, const QString& fileName, const QByteArray& mimeType,
                    const QByteArray& content);

    const QByteArray& boundary() const { return boundary_; }
    // "multipart/form-data; boundary=" and the boundary.
    QByteArray contentType() const;
    // The size of the encoded body in bytes.
    qint64 contentLength() const;
    bool fitsInMemory() const { return contentLength() <= encodingMemoryThreshold; }

    QByteArray encode() const;
    // Writes the encoded body to a new temporary file (readable only by its owner, removed
    // when the returned object goes) and leaves it open at its start. Nothing on failure.
    std::unique_ptr<QTemporaryFile> encodeToFile() const;

private:
    struct Field
    {
        QByteArray headers;
        QByteArray content;
    };

    QByteArray opening(const Field& field) const;

    QByteArray boundary_;
    std::vector<Field> fields_;
};

} // namespace orvane
