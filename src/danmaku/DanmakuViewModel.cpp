#include "danmaku/DanmakuViewModel.h"

#include "settings/LanguageSettings.h"

namespace orvane {

DanmakuViewModel::DanmakuViewModel(QObject* parent)
    : DanmakuViewModel(LanguageSettings::shared(), parent)
{}

DanmakuViewModel::DanmakuViewModel(const LanguageSettings& language, QObject* parent)
    : QObject(parent)
    , font_(language.lastUseDanmakuFont())
{}

void DanmakuViewModel::updateTime(float time)
{
    currentTime_ = time;
    Q_EMIT currentTimeChanged();
}

void DanmakuViewModel::setFont(const QString& font)
{
    font_ = font;
    Q_EMIT fontChanged();
}

void DanmakuViewModel::setIsVisible(bool visible)
{
    isVisible_ = visible;
    Q_EMIT isVisibleChanged();
}

QCoro::Task<void> DanmakuViewModel::loadDanmaku(QString keyword, int episodeIndex)
{
    // No comment service is reachable yet, so no search has a result.
    Q_UNUSED(keyword);
    Q_UNUSED(episodeIndex);
    co_return;
}

QCoro::Task<void> DanmakuViewModel::loadDanmaku(DanDanAnime anime, DanDanEpisode episode)
{
    Q_UNUSED(anime);
    Q_UNUSED(episode);
    co_return;
}

} // namespace orvane

#include "moc_DanmakuViewModel.cpp"
