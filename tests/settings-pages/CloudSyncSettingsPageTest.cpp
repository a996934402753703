// The sync page offscreen, driven with the remote's keys: the three methods' layouts, the
// stored method, the page-only WebDAV form and the two dialogs.
#include "SettingsStage.h"

#include "core/storage/AppPaths.h"
#include "core/storage/UserDefaults.h"
#include "model/SiteManager.h"
#include "shell/CloudSyncActions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>

using namespace orvane;
using test::readProperty;
using test::SettingsStage;
using CloudSyncSettingsPage = test::SettingsPageTest;

namespace {

// The page stores the chosen method under this key, as "webdav" or "file" in the tests below.
const QString methodKey = QStringLiteral("app.sync.default");

// The page is built on demand so that a test can first store a method or add a site for it to
// find. The pointer lets a test close a page and open another.
std::unique_ptr<SettingsStage> openPage()
{
    return std::make_unique<SettingsStage>("CloudSyncSettingsView { objectName: 'page'; focus: true }");
}

QString pickerText(const SettingsStage& stage)
{
    QQuickItem* value =
        test::findItem(stage.item(QStringLiteral("syncTypePicker")), QStringLiteral("pickerValue"));
    // A missing value gives a text that no method has, so a comparison fails with something
    // readable instead of reading from null.
    return value ? readProperty(value, "text").toString() : QStringLiteral("<none>");
}

// isVisible() is also false when a parent is hidden. An item that does not exist counts as not
// shown too, so a negative check does not prove that it exists.
bool shown(const SettingsStage& stage, const char* name)
{
    QQuickItem* found = stage.item(QString::fromLatin1(name));
    return found && found->isVisible();
}

// From the picker, chooses the item `steps` below the chosen one.
void chooseMethod(SettingsStage& stage, int steps)
{
    // ASSERT_TRUE can only be used in a function returning void, and on failure it leaves this
    // helper alone, not the calling test.
    ASSERT_TRUE(stage.focused(QStringLiteral("syncTypePicker")));
    stage.key(Qt::Key_Return);
    // The steps are relative to the current method and a negative count goes up. From "This
    // device", 1 reaches WebDav and 2 reaches the local file.
    stage.keys(steps < 0 ? Qt::Key_Up : Qt::Key_Down, std::abs(steps));
    stage.key(Qt::Key_Return);
}

QString noteTitle(const SettingsStage& stage)
{
    return readProperty(stage.item(QStringLiteral("methodNote")), "title").toString();
}

// Whether the whole item lies inside the form's scrolled view.
bool inSight(const SettingsStage& stage, const char* name)
{
    QQuickItem* view = stage.item(QStringLiteral("formFlick"));
    QQuickItem* item = stage.item(QString::fromLatin1(name));
    if (!view || !item)
        return false;
    // Mapping into the view takes the scrolling into account. In a view 500 high, an item from 480
    // to 540 is only partly visible and does not count. Only the vertical extent is compared.
    const QRectF at = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
    return at.top() >= 0 && at.bottom() <= view->height();
}

} // namespace

TEST_F(CloudSyncSettingsPage, EachMethodShowsItsNoteAndItsButtonsAndIsStoredAtOnce)
{
    auto stage = openPage();
    EXPECT_EQ(readProperty(stage->item("pageTitle"), "text").toString(), "Sync");
    EXPECT_EQ(pickerText(*stage), "This device");
    EXPECT_EQ(noteTitle(*stage), "This device: the backup stays on this computer");
    EXPECT_TRUE(shown(*stage, "backupButtons"));
    EXPECT_FALSE(shown(*stage, "webdavForm"));
    // Opening the page shows the default method without writing it: the key appears only once a
    // method is chosen.
    EXPECT_FALSE(UserDefaults::standard().contains(methodKey));
    stage->grab("sync-icloud");

    chooseMethod(*stage, 1);
    // Read straight after the keys without waiting, so the choice has to be stored while the press
    // is handled.
    EXPECT_EQ(UserDefaults::standard().string(methodKey), "webdav");
    EXPECT_EQ(pickerText(*stage), "WebDav");
    EXPECT_EQ(noteTitle(*stage), "WebDav: simple and widely supported");
    EXPECT_FALSE(shown(*stage, "backupButtons"));
    EXPECT_TRUE(shown(*stage, "webdavForm"));
    // The drive behind these comes later: they are drawn, and the remote passes them by.
    EXPECT_FALSE(stage->item("webdavBackupButton")->isEnabled());
    EXPECT_FALSE(stage->item("webdavRestoreButton")->isEnabled());
    stage->grab("sync-webdav");

    // One step again, now counted from WebDav, which the picker holds at this point.
    chooseMethod(*stage, 1);
    EXPECT_EQ(UserDefaults::standard().string(methodKey), "file");
    EXPECT_EQ(noteTitle(*stage), "Local file: back up straight into a file");
    EXPECT_TRUE(shown(*stage, "backupButtons"));
    EXPECT_FALSE(shown(*stage, "webdavForm"));
    stage->grab("sync-file");

    // The remote walks the page without dead ends: picker, the two buttons, reset, and back.
    stage->key(Qt::Key_Down);
    EXPECT_TRUE(stage->focused(QStringLiteral("backupButton")));
    stage->key(Qt::Key_Right);
    EXPECT_TRUE(stage->focused(QStringLiteral("restoreButton")));
    stage->key(Qt::Key_Down);
    EXPECT_TRUE(stage->focused(QStringLiteral("resetButton")));
    // Two presses suffice from reset because backup and restore share one row: the first reaches
    // that row and the second the picker.
    stage->keys(Qt::Key_Up, 2);
    EXPECT_TRUE(stage->focused(QStringLiteral("syncTypePicker")));
}

TEST_F(CloudSyncSettingsPage, AnUnknownStoredMethodShowsTheCloudStore)
{
    ASSERT_TRUE(UserDefaults::standard().setValue(methodKey, QStringLiteral("dropbox")));
    auto stage = openPage();
    EXPECT_EQ(pickerText(*stage), "This device");
    EXPECT_TRUE(shown(*stage, "backupButtons"));
    // Falling back to the default is a matter of display only; the unknown value stays in the
    // settings.
    EXPECT_EQ(UserDefaults::standard().string(methodKey), "dropbox");
}

TEST_F(CloudSyncSettingsPage, TheWebdavFormIsPageStateOnly)
{
    ASSERT_TRUE(UserDefaults::standard().setValue(methodKey, QStringLiteral("webdav")));
    {
        // The inner block destroys this page before the second one is opened, so anything the
        // second shows could only have come from storage.
        auto stage = openPage();
        stage->key(Qt::Key_Down);
        ASSERT_TRUE(stage->focused(QStringLiteral("webdavServerRow")));
        stage->type(QStringLiteral("dav.test"));
        // The first press lands on the user name row and the second on the password.
        stage->key(Qt::Key_Down);
        stage->key(Qt::Key_Down);
        ASSERT_TRUE(stage->focused(QStringLiteral("webdavPasswordRow")));
        stage->type(QStringLiteral("sesame"));
        QQuickItem* page = stage->item(QStringLiteral("page"));
        EXPECT_EQ(readProperty(page, "server").toString(), "dav.test");
        EXPECT_EQ(readProperty(page, "password").toString(), "sesame");
        // The masking is read from the text input inside the row, because that is what draws the
        // characters.
        QQuickItem* passwordInput = test::findItem(stage->item("webdavPasswordRow"), "input");
        const int normal = 0, password = 2; // TextInput.Normal, TextInput.Password
        EXPECT_EQ(readProperty(passwordInput, "echoMode").toInt(), password);
        // Right at the end of the password reaches the eye, which shows it in clear.
        stage->key(Qt::Key_Right);
        ASSERT_TRUE(stage->focused(QStringLiteral("revealPasswordButton")));
        stage->key(Qt::Key_Return);
        EXPECT_TRUE(readProperty(page, "showPassword").toBool());
        EXPECT_EQ(readProperty(passwordInput, "echoMode").toInt(), normal);
        stage->grab("sync-webdav-filled");
    }
    auto again = openPage();
    QQuickItem* page = again->item(QStringLiteral("page"));
    EXPECT_EQ(readProperty(page, "server").toString(), "");
    EXPECT_EQ(readProperty(page, "password").toString(), "");
    EXPECT_FALSE(readProperty(page, "showPassword").toBool());
    // The field is read as well as the page's property, since the two could differ if the row kept
    // a text of its own.
    EXPECT_EQ(readProperty(test::findItem(again->item("webdavServerRow"), "input"), "text").toString(), "");
    // Nothing typed was kept anywhere on disk.
    for (const QString& file : QDir(paths::configDir()).entryList(QDir::Files)) {
        // entryList() returns bare names of the files directly in the folder, so each has to be
        // joined with the folder again before it can be opened.
        QFile stored(QDir(paths::configDir()).filePath(file));
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_FALSE(stored.readAll().contains("sesame")) << file.toStdString();
    }
}

TEST_F(CloudSyncSettingsPage, ResetIsInSightBelowTheWebdavForm)
{
    ASSERT_TRUE(UserDefaults::standard().setValue(methodKey, QStringLiteral("webdav")));
    auto stage = openPage();
    // Checked before any key is pressed: the button has to be visible without scrolling.
    EXPECT_TRUE(inSight(*stage, "resetButton"));
    // The picker, the three fields, then Reset: the drive's idle buttons are passed by.
    stage->keys(Qt::Key_Down, 4);
    ASSERT_TRUE(stage->focused(QStringLiteral("resetButton")));
    // Moving the focus may scroll the form, so the position is given time to settle.
    EXPECT_TRUE(test::waitUntil([&] { return inSight(*stage, "resetButton"); }));
    stage->grab("sync-webdav-reset");
}

TEST_F(CloudSyncSettingsPage, ResetAsksFirstWithTheRemoteOnCancel)
{
    // addSite() reports through its callback, and the test waits for it so that the reset has a
    // stored site to erase.
    bool stored = false;
    SiteManager::shared().addSite("Den", "http://127.0.0.1:8096", "viewer", SiteModel::SiteType::emby, {},
                                  [&](bool saved) { stored = saved; });
    ASSERT_TRUE(test::waitUntil([&] { return stored; }));

    auto stage = openPage();
    QQuickItem* page = stage->item(QStringLiteral("page"));
    // With the default method there is no form in between: the first press reaches the backup
    // button and the second reset.
    stage->keys(Qt::Key_Down, 2);
    ASSERT_TRUE(stage->focused(QStringLiteral("resetButton")));
    stage->key(Qt::Key_Return);
    // The first alert button is cancel. It has the focus when the dialog opens, so a second Return
    // by habit erases nothing.
    ASSERT_TRUE(stage->focused(QStringLiteral("alertButton0")));
    EXPECT_EQ(readProperty(stage->item("alertTitle"), "text").toString(), "Confirm reset");
    stage->grab("sync-reset-confirmation");

    // Back and cancel both close it and erase nothing.
    stage->key(Qt::Key_Escape);
    EXPECT_FALSE(readProperty(page, "showDeleteConfirmation").toBool());
    EXPECT_TRUE(stage->focused(QStringLiteral("resetButton")));
    stage->key(Qt::Key_Return);
    ASSERT_TRUE(stage->focused(QStringLiteral("alertButton0")));
    stage->key(Qt::Key_Return);
    EXPECT_FALSE(readProperty(page, "showDeleteConfirmation").toBool());
    // Checked after both ways out, Escape and the cancel button, so the one site has survived each
    // of them.
    EXPECT_EQ(SiteManager::shared().sites().size(), 1);

    stage->key(Qt::Key_Return);
    ASSERT_TRUE(stage->focused(QStringLiteral("alertButton0")));
    // Erasing takes a deliberate move to the second button before Return.
    stage->key(Qt::Key_Right);
    ASSERT_TRUE(stage->focused(QStringLiteral("alertButton1")));
    stage->key(Qt::Key_Return);
    // The site list may empty only after the key has been handled, so the test waits for it.
    EXPECT_TRUE(test::waitUntil([] { return SiteManager::shared().sites().isEmpty(); }));
    // A reset that worked shows no result.
    EXPECT_FALSE(readProperty(page, "showResult").toBool());
    EXPECT_TRUE(stage->focused(QStringLiteral("resetButton")));
}

TEST_F(CloudSyncSettingsPage, TheResultDialogTellsWhatHappenedAndBackClosesIt)
{
    auto stage = openPage();
    QQuickItem* page = stage->item(QStringLiteral("page"));
    stage->key(Qt::Key_Down);
    ASSERT_TRUE(stage->focused(QStringLiteral("backupButton")));
    // No method was chosen, so this is the backup of the default one, "This device".
    stage->key(Qt::Key_Return);
    ASSERT_TRUE(stage->focused(QStringLiteral("alertButton0")));
    EXPECT_EQ(readProperty(stage->item("alertTitle"), "text").toString(), "Result");
    EXPECT_EQ(readProperty(stage->item("alertMessage"), "text").toString(), "Backed up");
    stage->grab("sync-result");
    stage->key(Qt::Key_Escape);
    EXPECT_FALSE(readProperty(page, "showResult").toBool());
    EXPECT_TRUE(stage->focused(QStringLiteral("backupButton")));

    // The file method's restore opens the picker in the backup folder.
    stage->key(Qt::Key_Up);
    // Two steps down from "This device" pass WebDav and end on the local file.
    chooseMethod(*stage, 2);
    stage->key(Qt::Key_Down);
    stage->key(Qt::Key_Right);
    ASSERT_TRUE(stage->focused(QStringLiteral("restoreButton")));
    // The file dialog is looked up as a plain QObject child of the page, since it is not an item
    // in the visual tree.
    QObject* dialog = page->findChild<QObject*>(QStringLiteral("restoreFileDialog"));
    ASSERT_TRUE(dialog);
    // The folder is already set before the dialog opens, so it is checked ahead of the key press.
    EXPECT_EQ(readProperty(dialog, "currentFolder").toUrl(), CloudSyncActions::backupFolderUrl());
    stage->key(Qt::Key_Return);
    EXPECT_TRUE(test::waitUntil([&] { return readProperty(dialog, "visible").toBool(); }));
    // Closes the dialog without choosing a file, so it is not left open when the stage goes. It is
    // called by name because the test knows the dialog only as a QObject.
    QMetaObject::invokeMethod(dialog, "reject");
}
