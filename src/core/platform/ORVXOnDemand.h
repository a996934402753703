#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace orvane {

// Resources fetched on demand are files that ship with the app: a tag names a file or
// folder in one of the resource folders, and a present one is available at once.
class ORVXOnDemand
{
public:
    // The access to one tag's resources. Keep it while the resources are in use.
    class Request
    {
    public:
        explicit Request(QString tag)
            : tag_(std::move(tag))
        {}

        const QString& tag() const { return tag_; }
        // Where the resources are; empty when unavailable or after endAccessingResources().
        const QString& path() const { return path_; }
        bool isAccessing() const { return !path_.isEmpty(); }
        void endAccessingResources() { path_.clear(); }

    private:
        friend class ORVXOnDemand;
        QString tag_;
        QString path_;
    };

    using Completion = std::function<void(bool available)>;

    ORVXOnDemand() = delete;

    // The app's bundled resources.
    static QStringList defaultResourceFolders();

    // Looks the tag up and begins accessing its resources. The completion, when given, runs
    // later on the application's thread: true when the tag's resources are there.
    static std::shared_ptr<Request> downloadResource(const QString& tag, Completion completion,
                                                     const QStringList& folders = defaultResourceFolders());
};

} // namespace orvane
