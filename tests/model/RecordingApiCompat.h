#pragma once

// A server facade that records how it was made and what it was asked, standing in for the
// media-server client's facades.

#include "model/IApiCompat.h"
#include "model/SiteManager.h"

#include <QMap>
#include <QStringList>

#include <memory>
#include <vector>

namespace orvane::test {

class RecordingApiCompat final : public IApiCompat
{
public:
    RecordingApiCompat(SiteModel::SiteType kind, QMap<QString, QString> params)
        : kind(kind)
        , params(std::move(params))
    {}

    void login(const Dictionary&, Completion<ORVXSiteModel> completion) override
    {
        answer("login", completion);
    }
    void resume(Completion<QList<ORVXMediaModel>> completion) override { answer("resume", completion); }
    void recommendations(Completion<QList<ORVXMediaModel>> completion) override
    {
        answer("recommendations", completion);
    }
    void albums(Completion<QList<ORVXAlbumModel>> completion) override { answer("albums", completion); }
    void albumLatestMedias(const QString&, Completion<QList<ORVXMediaModel>> completion) override
    {
        answer("albumLatestMedias", completion);
    }
    void search(const QString&, Completion<QList<ORVXMediaModel>> completion) override
    {
        answer("search", completion);
    }
    void medias(const Dictionary&, Completion<QList<ORVXMediaModel>> completion) override
    {
        answer("medias", completion);
    }
    void allMedias(const Dictionary&, std::function<void(QList<ORVXMediaModel>)> completion) override
    {
        calls.append("allMedias");
        completion({});
    }
    void episodes(const QString&, const QString&, Completion<QList<ORVXMediaModel>> completion) override
    {
        answer("episodes", completion);
    }
    void seasons(const QString&, Completion<QList<ORVXMediaModel>> completion) override
    {
        answer("seasons", completion);
    }
    void similarMedias(const QString&, Completion<QList<ORVXMediaModel>> completion) override
    {
        answer("similarMedias", completion);
    }
    // The records of these two answers belong to the media-server client: recorded only.
    void playback(const QString&, Completion<ORVXEmbyPlaybackModel>) override { calls.append("playback"); }
    void tracePlay(const ORVXEmbyPlaybackData&, const QString&, std::function<void()> completion) override
    {
        calls.append("tracePlay");
        completion();
    }
    void mark(const QString&, bool, Completion<ORVXEmbyUserData>) override { calls.append("mark"); }

    const SiteModel::SiteType kind;
    const QMap<QString, QString> params;
    QStringList calls;

private:
    template <class T>
    void answer(const char* call, const Completion<T>& completion)
    {
        calls.append(QString::fromLatin1(call));
        completion(std::nullopt);
    }
};

// The factory handed to SiteManager: keeps track of every facade it made.
class FacadeRecorder
{
public:
    SiteManager::FacadeFactory factory()
    {
        return [this](SiteModel::SiteType kind, const QMap<QString, QString>& params) {
            auto facade = std::make_shared<RecordingApiCompat>(kind, params);
            made.push_back(facade);
            return facade;
        };
    }

    std::shared_ptr<RecordingApiCompat> last() const { return made.empty() ? nullptr : made.back().lock(); }

    std::vector<std::weak_ptr<RecordingApiCompat>> made;
};

} // namespace orvane::test
