#pragma once

#include <QByteArray>
#include <QStringDecoder>

namespace orvane {

// The charset parameter of a Content-Type value, without quotes; empty when it names none.
QByteArray declaredCharset(const QByteArray& contentType);

// A decoder for the body of an answer of this Content-Type: its declared charset, or UTF-8
// when it declares none or one Qt does not know.
QStringDecoder bodyDecoder(const QByteArray& contentType,
                           QStringDecoder::Flags flags = QStringDecoder::Flag::Default);

} // namespace orvane
