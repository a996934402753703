/*
 * Takes a sign-in redirect from the link text to the token request. handle() parses the link,
 * resolveWithUrl() starts the coroutine, and resolve() checks the kind, claims the pending sign-in
 * by its state and lets ORVXOneDriveApi redeem the code. One shared helper lives in a
 * function-local static, filled on first use unless setShared() came first.
 */
#include "drives/ORVXDriveHelper.h"

#include "core/net/URLHelpers.h"
#include "core/platform/Log.h"

namespace orvane {

namespace {

std::shared_ptr<ORVXDriveHelper>& sharedHelper()
{
    static std::shared_ptr<ORVXDriveHelper> helper;
    return helper;
}

} // namespace

ORVXDriveHelper::ORVXDriveHelper(Endpoints endpoints)
    : endpoints_(std::move(endpoints))
{}

std::shared_ptr<ORVXDriveHelper> ORVXDriveHelper::shared()
{
    std::shared_ptr<ORVXDriveHelper>& helper = sharedHelper();
    // Also true after setShared(nullptr), so a cleared helper is made anew here.
    if (!helper)
        helper = std::make_shared<ORVXDriveHelper>();
    return helper;
}

void ORVXDriveHelper::setShared(std::shared_ptr<ORVXDriveHelper> helper)
{
    sharedHelper() = std::move(helper);
}

QCoro::Task<> ORVXDriveHelper::resolve(QUrl url)
{
    const QString function = QStringLiteral("resolve(url:)");
    const QString kind = url.fileName();
    ORV_LOG(function, kind.left(64));
    if (kind != QLatin1String("onedrive")) {
        ORV_LOG(function, QStringLiteral("unknown drive"));
        co_return;
    }
    const QMap<QString, QString> query = queryParameters(url);
    const auto code = query.constFind(QStringLiteral("code"));
    const auto state = query.constFind(QStringLiteral("state"));
    if (code == query.constEnd() || state == query.constEnd())
        co_return;
    // The sign-in is taken before the wait: the same redirect again finds nothing pending.
    std::optional<OneDrivePendingSignIn> signIn = ORVXOneDriveApi::takePendingSignIn(*state);
    if (!signIn)
        co_return;
    auto redeeming = ORVXOneDriveApi::redeem(*code, std::move(*signIn), endpoints_());
    co_await std::move(redeeming);
}

void ORVXDriveHelper::resolveWithUrl(const QUrl& url, std::function<void()> completion)
{
    // resolve() reads nothing of the helper after its first wait.
    [](QUrl url, ORVXDriveHelper* helper, std::function<void()> completion) -> QCoro::Task<> {
        // The lambda captures nothing: its values are parameters, which live in the coroutine
        // frame, while the closure itself is gone once the first wait returns to the caller.
        auto resolving = helper->resolve(url);
        co_await std::move(resolving);
        if (completion)
            completion();
    }(url, this, std::move(completion));
}

void ORVXDriveHelper::handle(const QString& link)
{
    resolveWithUrl(QUrl(link), {});
}

} // namespace orvane
