/*
 * Builds the texts of a service error: a translated one for the user and an untranslated one for
 * logs. Only the network, parsing and database cases add their message to either text; the other
 * three are described by their case alone.
 */
#include "model/IPTVServiceError.h"

#include <QCoreApplication>

namespace orvane {

namespace {

QString caseName(IPTVServiceError::Case kind)
{
    using Case = IPTVServiceError::Case;
    switch (kind) {
    case Case::networkError:
        return QStringLiteral("networkError");
    case Case::parsingError:
        return QStringLiteral("parsingError");
    case Case::databaseError:
        return QStringLiteral("databaseError");
    case Case::dataSourceNotFound:
        return QStringLiteral("dataSourceNotFound");
    case Case::invalidUrl:
        return QStringLiteral("invalidUrl");
    case Case::duplicateDataSource:
        return QStringLiteral("duplicateDataSource");
    }
    return {};
}

} // namespace

// what_ is computed last because localizedDescription() reads kind_ and message_, so the members
// must stay declared in this order. It keeps the translation in force at construction, whereas
// localizedDescription() translates anew on each call.
IPTVServiceError::IPTVServiceError(Case kind, QString message)
    : kind_(kind)
    , message_(std::move(message))
    , what_(localizedDescription().toUtf8())
{}

QString IPTVServiceError::localizedDescription() const
{
    switch (kind_) {
    case Case::networkError:
        return QCoreApplication::translate("Orvane", "网络错误: ") + message_;
    case Case::parsingError:
        return QCoreApplication::translate("Orvane", "解析错误: ") + message_;
    case Case::databaseError:
        return QCoreApplication::translate("Orvane", "数据库错误: ") + message_;
    case Case::dataSourceNotFound:
        return QCoreApplication::translate("Orvane", "数据源不存在");
    case Case::invalidUrl:
        return QCoreApplication::translate("Orvane", "无效的URL地址");
    case Case::duplicateDataSource:
        return QCoreApplication::translate("Orvane", "数据源已存在");
    }
    return {};
}

QString IPTVServiceError::debugDescription() const
{
    switch (kind_) {
    case Case::networkError:
    case Case::parsingError:
    case Case::databaseError:
        // Passing both values to one arg() call replaces them in a single pass, so a "%1" inside
        // the message stays as it is.
        return QStringLiteral("%1(\"%2\")").arg(caseName(kind_), message_);
    default:
        return caseName(kind_);
    }
}

} // namespace orvane
