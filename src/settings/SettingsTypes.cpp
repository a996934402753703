/*
 * Turns an animation load error into its translated text, with the Chinese source text standing in
 * where no translation is installed.
 */
#include "settings/SettingsTypes.h"

#include <QCoreApplication>

namespace orvane::settingtypes {

QString localizedDescription(AnimationError error)
{
    switch (error) {
    case AnimationError::FileNotFound:
        return QCoreApplication::translate("Orvane", "找不到动画文件");
    case AnimationError::InvalidFormat:
        return QCoreApplication::translate("Orvane", "动画文件格式无效");
    case AnimationError::InvalidURL:
        return QCoreApplication::translate("Orvane", "URL 格式无效");
    case AnimationError::NetworkError:
        return QCoreApplication::translate("Orvane", "网络加载失败");
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    return {};
}

} // namespace orvane::settingtypes

#include "moc_SettingsTypes.cpp"
