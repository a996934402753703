#pragma once

// A server facade that records how it was made and what it was asked, and answers nothing,
// standing in for the media-server client's facades.

#include "model/SiteManager.h"
#include "support/StubApiCompat.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orvane::test {

class RecordingApiCompat final : public StubApiCompat
{
public:
    RecordingApiCompat(SiteModel::SiteType kind, QMap<QString, QString> params)
        : kind(kind)
        , params(std::move(params))
    {}

    const SiteModel::SiteType kind;
    const QMap<QString, QString> params;
    QStringList calls;

private:
    void unscripted(const char* operation, std::function<void()> answer) override
    {
        calls.append(QString::fromLatin1(operation));
        answer();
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
