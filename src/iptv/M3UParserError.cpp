/*
 * Turns a playlist error into text: one wording for users, looked up by key in the loaded
 * translations and then in a built-in table, and one for logs. The constructor stores the case and
 * message, then renders the user wording once into the bytes that what() returns.
 * localizedDescription() looks its text up again on each call, so it can follow a language change
 * that what() does not.
 */
#include "iptv/M3UParserError.h"

#include <QCoreApplication>

#include <cstring>

namespace orvane {

namespace {

struct TableEntry
{
    const char* key;
    const char* text;
};

// The texts shipped with the program; a loaded translation replaces them. "%@" receives the
// message of a network error.
const TableEntry builtInTexts[] = {
    {QT_TRANSLATE_NOOP("Localizable", "m3u.error.network"), "网络错误: %@"},
    {QT_TRANSLATE_NOOP("Localizable", "m3u.error.invalid_format"), "无效的M3U播放列表格式"},
    {QT_TRANSLATE_NOOP("Localizable", "m3u.error.empty_content"), "播放列表内容为空"},
    {QT_TRANSLATE_NOOP("Localizable", "m3u.error.encoding"), "无法识别播放列表的文字编码"},
    {QT_TRANSLATE_NOOP("Localizable", "m3u.error.invalid_url"), "无效的播放列表地址"},
    {QT_TRANSLATE_NOOP("Localizable", "m3u.error.too_large"), "播放列表超过 256 MB，太大无法读取"},
};

} // namespace

// what_ is declared after kind_ and message_, so both are set when localizedDescription() reads
// them; declaring it ahead of them would read unset members.
M3UParserError::M3UParserError(Case kind, QString message)
    : kind_(kind)
    , message_(std::move(message))
    , what_(localizedDescription().toUtf8())
{}

QString M3UParserError::localizedText(const char* key)
{
    const QString translated = QCoreApplication::translate("Localizable", key);
    // translate() hands back the key itself when it finds no translation, so equality means a
    // miss.
    if (translated != QLatin1String(key))
        return translated;
    for (const TableEntry& entry : builtInTexts) {
        if (std::strcmp(entry.key, key) == 0)
            return QString::fromUtf8(entry.text);
    }
    // A key found in neither place comes back as its own name.
    return translated;
}

QString M3UParserError::localizedDescription() const
{
    switch (kind_) {
    case Case::networkError:
        // A translation without the mark leaves the message out.
        return localizedText("m3u.error.network").replace(QLatin1String("%@"), message_);
    case Case::invalidFormat:
        return localizedText("m3u.error.invalid_format");
    case Case::emptyContent:
        return localizedText("m3u.error.empty_content");
    case Case::encodingError:
        return localizedText("m3u.error.encoding");
    case Case::tooLarge:
        return localizedText("m3u.error.too_large");
    }
    return {};
}

QString M3UParserError::debugDescription() const
{
    switch (kind_) {
    case Case::networkError:
        return QStringLiteral("networkError(\"%1\")").arg(message_);
    case Case::invalidFormat:
        return QStringLiteral("invalidFormat");
    case Case::emptyContent:
        return QStringLiteral("emptyContent");
    case Case::encodingError:
        return QStringLiteral("encodingError");
    case Case::tooLarge:
        return QStringLiteral("tooLarge");
    }
    return {};
}

} // namespace orvane
