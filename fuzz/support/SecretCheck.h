#pragma once

// Finds the credential values inside an input and checks that none of their characters
// reaches what the code under test shows (log lines, error texts).
//
// The check is differential: the code runs once on the input and once on the same input
// with every letter and digit of its credential values changed (same length, same
// escapes, same structure). Masked output is the same both times; output that differs
// carries part of a secret, however it was cut, escaped or quoted.

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>

namespace orvane::fuzz {

// Byte positions inside the values of credential members ("AccessToken", "Password", ...)
// of JSON text, found by a lenient scan that also works on broken or cut-off JSON. Escape
// sequences are left out, so changing the positions never changes how the text parses.
QList<qsizetype> jsonSecretPositions(const QByteArray& text);

// Byte positions of the user-info of URL text (up to the authority's last "@") and of the
// values of the query keys that carry credentials. Percent escapes are left out. The query
// ends at a "#" or where an address quoted in other text ends: at a quote, a backslash, a
// "<" or a control byte.
QList<qsizetype> urlSecretPositions(const QByteArray& text);

// The text with each letter and digit at `positions` replaced by the next one in its range.
QByteArray disguised(const QByteArray& text, const QList<qsizetype>& positions);

// Runs `show` on the input and on its disguised form; what it shows must not differ.
void checkSecretsHidden(const QByteArray& input, const QList<qsizetype>& positions,
                        const std::function<QStringList(const QByteArray&)>& show, const char* what);

} // namespace orvane::fuzz
