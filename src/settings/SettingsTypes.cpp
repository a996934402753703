#include "settings/SettingsTypes.h"

namespace orvane::settingtypes {

QString localizedDescription(AnimationError error)
{
    switch (error) {
    case AnimationError::FileNotFound:
        return QStringLiteral("找不到动画文件");
    case AnimationError::InvalidFormat:
        return QStringLiteral("动画文件格式无效");
    case AnimationError::InvalidURL:
        return QStringLiteral("URL 格式无效");
    case AnimationError::NetworkError:
        return QStringLiteral("网络加载失败");
    }
    return {};
}

} // namespace orvane::settingtypes

#include "moc_SettingsTypes.cpp"
