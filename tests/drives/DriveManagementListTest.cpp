// The drive management page's object without a window: its rows, the remark edited and a
// drive deleted.
#include "DriveListFixture.h"

#include "drives/DriveManagementList.h"
#include "drives/ORVXAlistDrive.h"
#include "drives/OneDrive.h"
#include "drives/WebDAV.h"

#include <QSignalSpy>

using namespace orvane;
using namespace orvane::test;

namespace {

// Reads one cell through the model's data(), as a view would. The result stays a QVariant, so text
// roles compare directly with a QString, while a flag needs toBool() in a boolean check.
QVariant at(const DriveManagementList& list, int row, DriveManagementList::Role role)
{
    return list.data(list.index(row), role);
}

} // namespace

// The tests change the process-wide DriveManager::shared(), so the base fixture's destructor must
// empty it, or one test's drives would show up as extra rows in the next.
class DriveManagementStage : public DriveListFixture
{
protected:
    // A WebDAV share, an Alist server and a OneDrive account; the last added is current.
    void addThree()
    {
        auto webdav = std::make_shared<WebDAV>("http://127.0.0.1:9/", "u", "p");
        webdav->remark = "Nas";
        auto alist =
            std::make_shared<ORVXAlistDrive>(ORVXAlistDriveAuth{"http://127.0.0.1:8", "u", "p", "t"});
        alist->remark = "";
        auto onedrive = std::make_shared<OneDrive>(OneDriveAuth{});
        onedrive->remark = "Cloud";
        // The element type is spelled out because the three pointers differ in type and a bare
        // braced list would not deduce. The order fixes the rows: 0 is WebDAV, 1 is Alist and 2 is
        // OneDrive, which ends up current.
        for (const auto& drive : std::initializer_list<std::shared_ptr<Drive>>{webdav, alist, onedrive})
            DriveManager::shared().add(drive);
    }
};

TEST_F(DriveManagementStage, RowsShowKindAndTheCurrentDriveOnly)
{
    addThree();
    DriveManagementList list;
    ASSERT_EQ(list.count(), 3);
    struct Row
    {
        QString remark;
        QString kind;
        QString symbol;
        QString color;
        bool current;
    };
    const Row rows[] = {
        {"Nas", "WebDAV", "externaldrive", "green", false},
        {"", "Alist", "server.rack", "orange", false},
        {"Cloud", "OneDrive", "icloud", "blue", true},
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(at(list, row, DriveManagementList::RemarkRole), rows[row].remark);
        EXPECT_EQ(at(list, row, DriveManagementList::KindLabelRole), rows[row].kind);
        EXPECT_EQ(at(list, row, DriveManagementList::SymbolRole), rows[row].symbol);
        EXPECT_EQ(at(list, row, DriveManagementList::ColorRole), rows[row].color);
        EXPECT_EQ(at(list, row, DriveManagementList::IsCurrentDriveRole), rows[row].current);
    }

    // A plain record of a kind this build does not know.
    Drive other(QStringLiteral("ftp"));
    // kindOf takes the record itself, so the unknown kind is checked without adding it to the
    // shared list.
    EXPECT_EQ(DriveManagementList::kindOf(other).label, "未知类型");
    EXPECT_EQ(DriveManagementList::kindOf(other).symbol, "folder");
}

TEST_F(DriveManagementStage, TheBadgeFollowsTheVeryRecordNotAnEqualOne)
{
    // Two records with the same fields; the second is current.
    for (int i = 0; i < 2; ++i) {
        auto drive = std::make_shared<WebDAV>("http://127.0.0.1:9/", "u", "p");
        drive->remark = "Twin";
        // With equal ids and fields, a comparison by value would mark both rows; only comparing
        // the pointers gives false for row 0 and true for row 1.
        drive->id = "same-id";
        DriveManager::shared().add(drive);
    }
    DriveManagementList list;
    EXPECT_FALSE(at(list, 0, DriveManagementList::IsCurrentDriveRole).toBool());
    EXPECT_TRUE(at(list, 1, DriveManagementList::IsCurrentDriveRole).toBool());
}

TEST_F(DriveManagementStage, EditingARemark)
{
    addThree();
    DriveManagementList list;

    // Editing works on a draft: edit() copies the row's remark into editingRemark, and the drive
    // keeps "Nas" until saveEdit(). Cancelling clears the draft.
    list.edit(0);
    EXPECT_TRUE(list.editing());
    EXPECT_EQ(list.property("editingRemark").toString(), "Nas");
    list.setProperty("editingRemark", "Changed");
    list.cancelEdit();
    EXPECT_FALSE(list.editing());
    EXPECT_EQ(list.property("editingRemark").toString(), "");
    EXPECT_EQ(DriveManager::shared().drives().at(0)->remark, "Nas");

    // Saved as typed: blanks kept, and an empty remark allowed.
    for (const QString& remark : {QStringLiteral("  Shelf  "), QString()}) {
        // Each pass opens the edit again, since the save before it ended the editing.
        list.edit(0);
        list.setProperty("editingRemark", remark);
        list.saveEdit();
        EXPECT_FALSE(list.editing());
        EXPECT_EQ(DriveManager::shared().drives().at(0)->remark, remark);
        EXPECT_EQ(at(list, 0, DriveManagementList::RemarkRole), remark);
    }
    // Stored: a new list reads it back.
    ASSERT_TRUE(listSaved(DriveManager::shared()));
    // The wait above must come first: restart() flushes the storage's own writes, but not a save
    // still waiting for the credential store. load() then builds a separate list from disk, so the
    // check does not merely see the shared list's memory.
    restart();
    EXPECT_EQ(DriveManager::load()->drives().at(0)->remark, "");

    // Nothing being edited: save does nothing.
    list.saveEdit();
    // Row 7 is past the three rows, so no edit starts.
    list.edit(7);
    EXPECT_FALSE(list.editing());
}

TEST_F(DriveManagementStage, DeletingTheCurrentDrive)
{
    addThree();
    DriveManagementList list;
    // Created after the three adds, so it counts only what the deletions below emit.
    QSignalSpy counted(&list, &DriveManagementList::countChanged);

    // Asking only marks the row and raises the alert. Row 1's own remark is empty, so an empty
    // deleteRemark() does not mean that nothing is chosen; hasDriveToDelete() tells the two apart.
    list.askToDelete(1);
    EXPECT_TRUE(list.showingDeleteAlert());
    EXPECT_EQ(list.deleteRemark(), "");
    list.cancelDelete();
    EXPECT_FALSE(list.showingDeleteAlert());
    EXPECT_FALSE(list.hasDriveToDelete());
    EXPECT_EQ(list.count(), 3);

    list.askToDelete(2);
    EXPECT_EQ(list.deleteRemark(), "Cloud");
    list.confirmDelete();
    EXPECT_FALSE(list.showingDeleteAlert());
    ASSERT_EQ(list.count(), 2);
    // One signal in all: the cancelled request emitted none, and the confirmed one a single change
    // from 3 to 2.
    EXPECT_EQ(counted.size(), 1);
    // No remaining drive takes the deleted one's place as current, so no row may carry the badge.
    EXPECT_FALSE(DriveManager::shared().drive());
    for (int row = 0; row < list.count(); ++row)
        EXPECT_FALSE(at(list, row, DriveManagementList::IsCurrentDriveRole).toBool());

    // A second confirm with nothing chosen changes nothing.
    list.confirmDelete();
    EXPECT_EQ(list.count(), 2);
}
