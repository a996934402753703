#pragma once

#include <QByteArray>
#include <QString>

namespace orvane {

// The text of an HTML page's bytes. The charset comes from the first of: the Content-Type's
// charset, a byte-order mark, a <meta> charset within the page's first 1 KiB. A page that
// names none is read as UTF-8 when its bytes are valid UTF-8, else as ISO-8859-1, so that
// neither kind of undeclared page comes out garbled. A named charset Qt does not know counts
// as none.
//
// An incomplete character at the very end is left out rather than taken as a sign of another
// charset: pages are read only in part, and the cut may fall inside a character.
QString decodeHTMLPage(const QByteArray& bytes, const QByteArray& contentType);

} // namespace orvane
