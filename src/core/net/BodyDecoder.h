#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringDecoder>

namespace orvane {

// The charset parameter of a Content-Type value, without quotes; empty when it names none.
QByteArray declaredCharset(const QByteArray& contentType);

// Whether a charset reads ASCII as ASCII and every byte above 0x7F alone as one character
// (ISO-8859-x, Windows-125x, KOI8-R, ...), asked of its decoder so that every label Qt knows
// is covered. Such a charset reads nearly any bytes, so it cannot tell a text that is not
// written in it.
bool isSingleByteCharset(const QByteArray& charset);

// The charset to read a body in, given the one it was declared in: a single-byte label gives
// way to UTF-8 when the bytes are valid UTF-8. Bytes that happen to be valid UTF-8 are rare in
// a text written in such a charset, while a UTF-8 text read in one comes out garbled, and its
// byte 0x85 (in "х", D1 85, and in many CJK characters) becomes U+0085, a line break.
QByteArray charsetForBody(QByteArrayView body, const QByteArray& declared);

// A decoder for the body of an answer of this Content-Type: its declared charset (as
// charsetForBody() reads it), or UTF-8 when it declares none or one Qt does not know.
QStringDecoder bodyDecoder(const QByteArray& contentType, QByteArrayView body,
                           QStringDecoder::Flags flags = QStringDecoder::Flag::Default);

} // namespace orvane
