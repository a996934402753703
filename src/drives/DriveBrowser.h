#pragma once

#include "drives/DriveFileListModel.h"
#include "drives/DriveHttp.h"
#include "player/PlayLaunchOptions.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class Drive;
class DriveManager;
class ORVXFileProvider;
class UserDefaults;

// What the drive tab's page does: it lists one folder of the current drive through that
// drive's provider, goes into folders and back up by "..", plays a file through the URL
// launcher with the provider's request headers, and switches the current drive. The folder
// shown is kept in the preference "drive.path" across runs.
//
// Only the latest listing writes the rows and the loading flag: an earlier one that ends
// later (a slow folder left for another) changes nothing. When the current drive is gone
// (deleted on the management page) the rows are emptied. A listing that fails says why in
// `failure` and leaves only the folder's ".." row: the rows of the folder shown before are
// never passed off as its content.
//
// GUI thread only.
class DriveBrowser : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(DriveFileListModel* files READ files CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasValidDrive READ hasValidDrive NOTIFY hasValidDriveChanged)
    // Why the folder shown could not be listed: "credentials", "noAccess", "notFound",
    // "serverFailed", "noAnswer", "tooLarge", or "" when it was.
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
    // The HTTP status or service code of that failure, 0 when there is none.
    Q_PROPERTY(int failureStatus READ failureStatus NOTIFY failureChanged)
    // Whether the rows are only part of the folder listed: "cutShort" (the folder holds more
    // than a listing takes, or its server did not page as asked), "pageMissing" (a later page
    // failed twice), or "" when they are all of it.
    Q_PROPERTY(QString listNotice READ listNotice NOTIFY failureChanged)
    // Where the viewer is: the folder's path, or the current drive's remark at its root.
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
    // The drive menu: the label (the current drive's remark, "" without one) and one entry
    // per stored drive, read afresh whenever the list changes.
    Q_PROPERTY(QString currentRemark READ currentRemark NOTIFY drivesChanged)
    Q_PROPERTY(QStringList driveRemarks READ driveRemarks NOTIFY drivesChanged)
    Q_PROPERTY(int currentDriveIndex READ currentDriveIndex NOTIFY drivesChanged)
    // The two sheets: each opening and closing reads the drive list and its provider again.
    Q_PROPERTY(bool showingAddSiteSheet READ showingAddSiteSheet WRITE setShowingAddSiteSheet NOTIFY
                   showingAddSiteSheetChanged)
    Q_PROPERTY(bool showingDriveManagement READ showingDriveManagement WRITE setShowingDriveManagement NOTIFY
                   showingDriveManagementChanged)

public:
    static inline const QString pathKey = QStringLiteral("drive.path");

    using Launcher = std::function<void(const QString& url, const PlayLaunchOptions& options)>;

    struct Services
    {
        DriveManager* drives = nullptr;      // the shared list when null
        UserDefaults* preferences = nullptr; // the standard preferences when null
        // Plays a file's link; the shared URL launcher when empty.
        Launcher launch;
        // The provider of a drive record (none for none); makeFileProvider() when empty.
        std::function<std::shared_ptr<ORVXFileProvider>(const std::shared_ptr<Drive>&)> providerFor;
    };

    explicit DriveBrowser(QObject* parent = nullptr);
    explicit DriveBrowser(Services services, QObject* parent = nullptr);
    ~DriveBrowser() override;

    const QString& path() const { return path_; }
    // A new folder is listed.
    void setPath(const QString& path);
    DriveFileListModel* files() { return &files_; }
    bool isLoading() const { return isLoading_; }
    bool hasValidDrive() const { return hasValidDrive_; }
    QString failure() const;
    int failureStatus() const { return failure_ ? failure_->status : 0; }
    QString listNotice() const;
    QString location() const;
    QString currentRemark() const;
    QStringList driveRemarks() const;
    int currentDriveIndex() const;
    bool showingAddSiteSheet() const { return showingAddSiteSheet_; }
    void setShowingAddSiteSheet(bool showing);
    bool showingDriveManagement() const { return showingDriveManagement_; }
    void setShowingDriveManagement(bool showing);

    // Fills the rows from the provider; nothing at all without one.
    QCoro::Task<> loadFiles(QString path);
    // Goes into a folder or up by "..", or plays a file.
    QCoro::Task<> openFile(ORVXFile file);
    // Makes the drive current and lists its root.
    void switchDrive(const std::shared_ptr<Drive>& drive);

    // The page came on screen: the current folder is listed.
    Q_INVOKABLE void appeared();
    // The refresh button: the current folder is listed again.
    Q_INVOKABLE void refresh();
    // Enter on a row.
    Q_INVOKABLE void openRow(int row);
    // An entry of the drive menu.
    Q_INVOKABLE void switchDriveAt(int index);

Q_SIGNALS:
    void pathChanged();
    void isLoadingChanged();
    void hasValidDriveChanged();
    void failureChanged();
    void locationChanged();
    void drivesChanged();
    void showingAddSiteSheetChanged();
    void showingDriveManagementChanged();

private:
    void startLoad(const QString& path);
    void setLoading(bool loading);
    void setFailure(const std::optional<DriveFailure>& failure,
                    DriveListExtent extent = DriveListExtent::whole);
    void readDriveList();
    // A sheet opened or closed: the list and its provider may have changed.
    void sheetChanged();
    // Lists the current folder, or empties the rows when there is no provider.
    void listOrForget();
    void storePath();
    // A new provider of the current drive.
    std::shared_ptr<ORVXFileProvider> currentProvider() const;

    DriveManager& drives_;
    UserDefaults& preferences_;
    Launcher launch_;
    std::function<std::shared_ptr<ORVXFileProvider>(const std::shared_ptr<Drive>&)> providerFor_;
    DriveFileListModel files_;
    std::shared_ptr<ORVXFileProvider> provider_;
    QString path_;
    bool isLoading_ = false;
    std::optional<DriveFailure> failure_;
    DriveListExtent extent_ = DriveListExtent::whole;
    bool hasValidDrive_ = false;
    bool showingAddSiteSheet_ = false;
    bool showingDriveManagement_ = false;
    // Counts the listings started: a listing writes only while it is the latest.
    quint64 listing_ = 0;
};

} // namespace orvane
