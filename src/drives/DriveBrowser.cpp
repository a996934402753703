/*
 * Keeps the state of a folder browser over the current drive: path, rows, loading flag, failure
 * and the two sheets. Changing the path, refreshing, switching drives or toggling a sheet leads to
 * loadFiles(), which asks the current provider for the folder; opening a file asks it for a link
 * and passes that to the launcher. Each listing takes a new number from listing_, and an answer is
 * used only while its number is still the latest. provider_ is replaced when a sheet is toggled or
 * a drive is switched, and that has to happen before the listing starts.
 */
#include "drives/DriveBrowser.h"

#include "core/platform/LateOutcome.h"
#include "core/platform/Log.h"
#include "core/storage/UserDefaults.h"
#include "drives/DriveManager.h"
#include "drives/DriveProviders.h"
#include "drives/ORVXFileProvider.h"
#include "player/MobileVideoPlayerHelper.h"

namespace orvane {

namespace {

DriveBrowser::Launcher sharedLauncher()
{
    return [](const QString& url, const PlayLaunchOptions& options) {
        MobileVideoPlayerHelper::shared().openVideoURL(url, options);
    };
}

} // namespace

DriveBrowser::DriveBrowser(QObject* parent)
    : DriveBrowser(Services{}, parent)
{}

// Any service left unset falls back to the shared one. currentProvider() already runs in the
// initializer list and uses drives_ and providerFor_, so both must be declared before provider_ in
// the class.
DriveBrowser::DriveBrowser(Services services, QObject* parent)
    : QObject(parent)
    , drives_(services.drives ? *services.drives : DriveManager::shared())
    , preferences_(services.preferences ? *services.preferences : UserDefaults::standard())
    , launch_(services.launch ? std::move(services.launch) : sharedLauncher())
    , providerFor_(services.providerFor ? std::move(services.providerFor) : &makeFileProvider)
    , provider_(currentProvider())
    , path_(preferences_.string(pathKey).value_or(QStringLiteral("/")))
    , hasValidDrive_(!drives_.drives().isEmpty())
{
    // value_or() covers only a missing preference. A stored empty text gets through it, and the
    // root is recognised elsewhere by comparing with "/".
    if (path_.isEmpty())
        path_ = QStringLiteral("/");
    // Both manager signals are passed on as one. Neither replaces the provider nor starts a
    // listing.
    connect(&drives_, &DriveManager::drivesChanged, this, &DriveBrowser::drivesChanged);
    connect(&drives_, &DriveManager::driveChanged, this, &DriveBrowser::drivesChanged);
    // The root is named after the drive, whose remark may change.
    connect(this, &DriveBrowser::drivesChanged, this, &DriveBrowser::locationChanged);
    connect(this, &DriveBrowser::pathChanged, this, &DriveBrowser::locationChanged);
}

DriveBrowser::~DriveBrowser() = default;

std::shared_ptr<ORVXFileProvider> DriveBrowser::currentProvider() const
{
    return providerFor_(drives_.drive());
}

void DriveBrowser::setPath(const QString& path)
{
    // Setting the same path again lists nothing; refresh() is the way to reread the current
    // folder.
    if (path == path_)
        return;
    path_ = path;
    storePath();
    Q_EMIT pathChanged();
    startLoad(path_);
}

void DriveBrowser::storePath()
{
    preferences_.setValue(pathKey, path_);
}

QString DriveBrowser::failure() const
{
    if (!failure_)
        return {};
    // There is no default case, so a compiler can warn when a kind is added; the return after the
    // switch covers values outside the enumerators.
    switch (failure_->kind) {
    case DriveFailure::Kind::credentials:
        return QStringLiteral("credentials");
    case DriveFailure::Kind::noAccess:
        return QStringLiteral("noAccess");
    case DriveFailure::Kind::notFound:
        return QStringLiteral("notFound");
    case DriveFailure::Kind::serverFailed:
        return QStringLiteral("serverFailed");
    case DriveFailure::Kind::noAnswer:
        return QStringLiteral("noAnswer");
    case DriveFailure::Kind::tooLarge:
        return QStringLiteral("tooLarge");
    }
    return {};
}

QString DriveBrowser::listNotice() const
{
    switch (extent_) {
    case DriveListExtent::whole:
        return {};
    case DriveListExtent::cutShort:
        return QStringLiteral("cutShort");
    case DriveListExtent::pageMissing:
        return QStringLiteral("pageMissing");
    }
    return {};
}

// The failure and the extent are compared and announced together, so failureChanged also tells
// that listNotice() may have changed.
void DriveBrowser::setFailure(const std::optional<DriveFailure>& failure, DriveListExtent extent)
{
    if (failure == failure_ && extent == extent_)
        return;
    failure_ = failure;
    extent_ = extent;
    Q_EMIT failureChanged();
}

QString DriveBrowser::location() const
{
    if (path_ == QLatin1String("/"))
        return currentRemark();
    return path_;
}

QString DriveBrowser::currentRemark() const
{
    const std::shared_ptr<Drive> current = drives_.drive();
    return current ? current->remark : QString();
}

QStringList DriveBrowser::driveRemarks() const
{
    QStringList remarks;
    for (const std::shared_ptr<Drive>& drive : drives_.drives())
        remarks.append(drive->remark);
    return remarks;
}

int DriveBrowser::currentDriveIndex() const
{
    // Records are matched by pointer, and the index is -1 when the current drive is not in the
    // list.
    return int(drives_.drives().indexOf(drives_.drive()));
}

void DriveBrowser::setShowingAddSiteSheet(bool showing)
{
    if (showing == showingAddSiteSheet_)
        return;
    showingAddSiteSheet_ = showing;
    Q_EMIT showingAddSiteSheetChanged();
    // This runs on opening as well as on closing, so either one lists the folder again.
    sheetChanged();
}

void DriveBrowser::setShowingDriveManagement(bool showing)
{
    if (showing == showingDriveManagement_)
        return;
    showingDriveManagement_ = showing;
    Q_EMIT showingDriveManagementChanged();
    sheetChanged();
}

void DriveBrowser::readDriveList()
{
    const bool valid = !drives_.drives().isEmpty();
    // Only a change between empty and not empty is announced: going from one drive to two emits
    // nothing here.
    if (valid == hasValidDrive_)
        return;
    hasValidDrive_ = valid;
    Q_EMIT hasValidDriveChanged();
}

void DriveBrowser::sheetChanged()
{
    readDriveList();
    // The sheet may have changed which drive is current, so the provider is fetched again before
    // listOrForget() tests it.
    provider_ = currentProvider();
    listOrForget();
}

void DriveBrowser::listOrForget()
{
    if (provider_) {
        startLoad(path_);
        return;
    }
    // The current drive is gone: its rows would open nothing. A listing still on its way
    // must not bring them back.
    ++listing_;
    files_.setFiles({});
    setFailure(std::nullopt);
    // An outdated listing returns without clearing the flag, so it has to be cleared here.
    setLoading(false);
}

void DriveBrowser::appeared()
{
    readDriveList();
    startLoad(path_);
}

void DriveBrowser::refresh()
{
    startLoad(path_);
}

// A QCoro task starts at once, so loadFiles() has run up to its first real wait when this returns;
// the result is dropped because the outcome is told through signals.
void DriveBrowser::startLoad(const QString& path)
{
    (void)loadFiles(path);
}

void DriveBrowser::setLoading(bool loading)
{
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    Q_EMIT isLoadingChanged();
}

// The path is taken by value because callers pass path_, which may change while the coroutine
// waits.
QCoro::Task<> DriveBrowser::loadFiles(QString path)
{
    if (!provider_)
        co_return;
    // If "/a" takes number 5 and "/b" then takes 6, the late answer for "/a" finds 6 in listing_
    // and is dropped, whichever answer comes first.
    const quint64 listing = ++listing_;
    // Held for the listing: a drive switch meanwhile must not destroy it under its client.
    const std::shared_ptr<ORVXFileProvider> provider = provider_;
    const auto self = LateOutcome<DriveBrowser>::drop(this);
    setLoading(true);
    auto request = provider->listFolder(path);
    DriveListing folder = co_await std::move(request);
    // `self` is tested first, since listing_ is a member and the browser may be gone after the
    // wait. An outdated answer leaves the loading flag to the newer listing.
    if (!self || listing != listing_)
        co_return;
    files_.setFiles(std::move(folder.files));
    setFailure(folder.failure, folder.extent);
    setLoading(false);
}

// The file is taken by value: openRow() passes an element of the row list, which a listing may
// replace during the wait.
QCoro::Task<> DriveBrowser::openFile(ORVXFile file)
{
    ORV_LOG(QStringLiteral("openFile(_:)"), file.name + QLatin1Char(' ') + file.path);
    switch (file.type) {
    // A link is entered like a directory, by making its path the current one.
    case ORVXFileType::Directory:
    case ORVXFileType::Link:
        setPath(file.path);
        co_return;
    case ORVXFileType::Unknown:
        co_return;
    case ORVXFileType::File:
        break;
    }
    if (!provider_)
        co_return;
    // Holding this provider also means that the headers come from the one that made the link, even
    // if the drive is switched meanwhile.
    const std::shared_ptr<ORVXFileProvider> provider = provider_;
    const auto self = LateOutcome<DriveBrowser>::drop(this);
    auto request = provider->link(file);
    const std::optional<QString> link = co_await std::move(request);
    if (!self || !link)
        co_return;
    PlayLaunchOptions options;
    options.title = file.name;
    const QMap<QByteArray, QByteArray> headers = provider->playHeaders(file, *link);
    // Latin-1 maps each header byte to the character of the same value, so no byte is lost or
    // rejected.
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        options.headers.insert(QString::fromLatin1(it.key()), QString::fromLatin1(it.value()));
    launch_(*link, options);
}

void DriveBrowser::switchDrive(const std::shared_ptr<Drive>& drive)
{
    // The selection comes first because currentProvider() asks the manager for its current drive.
    drives_.select(drive);
    provider_ = currentProvider();
    readDriveList();
    // The root is listed once, whether or not the path was already "/".
    if (path_ != QLatin1String("/")) {
        // setPath() would start a listing of its own, next to the one from listOrForget().
        path_ = QStringLiteral("/");
        storePath();
        Q_EMIT pathChanged();
    }
    listOrForget();
}

void DriveBrowser::openRow(int row)
{
    const QList<ORVXFile>& files = files_.files();
    if (row < 0 || row >= files.size())
        return;
    (void)openFile(files.at(row));
}

void DriveBrowser::switchDriveAt(int index)
{
    // The copied list keeps the chosen record alive while select() changes the manager's state.
    const QList<std::shared_ptr<Drive>> drives = drives_.drives();
    if (index < 0 || index >= drives.size())
        return;
    switchDrive(drives.at(index));
}

} // namespace orvane
