// The add-source form's model over a service whose checks the test answers and holds.

#include "FakeIPTVService.h"

#include "core/platform/Log.h"
#include "iptv/AddDataSourceViewModel.h"
#include "support/StartTask.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

using namespace orvane;
using test::Gate;
using test::waitUntil;
using Status = AddDataSourceViewModel::ValidationStatus;

namespace {

// Drives the add-source form through its setters and checks what it shows, against a fake service
// that records requests. Answers may arrive later, so the tests wait for a state of the model
// before they compare, and gates hold an answer back where the order of arrival matters. Adding is
// a task that test::finish runs to its end, after which the form, the alert and the service's
// record are compared.
constexpr auto good = "http://127.0.0.1/good.m3u";

class AddDataSourceViewModelTest : public ::testing::Test
{
protected:
    // This is the one address registered as a playlist; others that reach the service, such as
    // missing.m3u, come back as not valid.
    void SetUp() override { service->validAddresses.insert(good, true); }

    // The name goes in while the address is still empty. With an address in place, setting the
    // name would start a check by itself, and validateInput would add another.
    void fill(const QString& name, const QString& url)
    {
        model.setName(name);
        model.setUrl(url);
        model.validateInput();
    }

    // Must stay declared before the model: members are initialised in this order, and the model's
    // initialiser reads the service.
    std::shared_ptr<test::FakeIPTVService> service = std::make_shared<test::FakeIPTVService>();
    AddDataSourceViewModel model{service};
    log::CaptureSink logs;
};

TEST_F(AddDataSourceViewModelTest, ChecksWhatTheFormHolds)
{
    struct Case
    {
        QString name;
        QString url;
        Status status;
        QString message;
        bool downloads;
    };
    // The first three rows must be settled without asking the service, because a field is blank or
    // the address has no host. The last shows that spaces around the address are dropped before
    // the service looks it up.
    const Case cases[] = {
        {"   ", "", Status::none, "", false},
        {"", good, Status::none, "", false},
        {"Mine", "http://", Status::invalid, "Invalid URL format", false},
        {"Mine", "http://127.0.0.1/missing.m3u", Status::invalid, "Not a valid M3U playlist", true},
        {"Mine", QString(" ") + good + " ", Status::valid, "The playlist can be added", true},
    };
    for (const Case& each : cases) {
        // Emptied for each row, so that the downloads column speaks of this row's request only.
        service->checked.clear();
        model.resetForm();
        fill(each.name, each.url);
        // Waits for the check to end, not for the expected status, so a wrong status is reported
        // below with its address instead of as a timeout. Rows that start no check pass at once.
        ASSERT_TRUE(waitUntil([&] { return !model.isValidating(); }));
        EXPECT_EQ(model.validationStatus(), each.status) << each.url.toStdString();
        EXPECT_EQ(model.validationMessage(), each.message) << each.url.toStdString();
        EXPECT_EQ(!service->checked.isEmpty(), each.downloads) << each.url.toStdString();
        EXPECT_EQ(model.canAddDataSource(), each.status == Status::valid);
    }
}

TEST_F(AddDataSourceViewModelTest, AddressesGetASchemeUnlessTheyHaveOne)
{
    const std::pair<QString, QString> cases[] = {
        {"127.0.0.1/list.m3u", "http://127.0.0.1/list.m3u"},
        {"  example.org ", "http://example.org"},
        {"HTTPS://example.org/a", "http://HTTPS://example.org/a"},
        {"https://example.org/a", "https://example.org/a"},
        {"   ", ""},
    };
    for (const auto& [typed, normalized] : cases)
        EXPECT_EQ(AddDataSourceViewModel::normalizeURL(typed), normalized) << typed.toStdString();
}

TEST_F(AddDataSourceViewModelTest, OnlyTheNewestCheckCounts)
{
    auto first = std::make_shared<Gate>();
    auto second = std::make_shared<Gate>();
    // The gates are used in the order of the checks: the first holds back the answer for
    // missing.m3u, the second the one for the good address.
    service->validationGates = {first, second};
    fill("Mine", "http://127.0.0.1/missing.m3u");
    EXPECT_EQ(model.validationStatus(), Status::validating);
    EXPECT_EQ(model.validationMessage(), "Checking the playlist...");
    model.setUrl(good);
    model.validateInput();
    // The first check's download was told to stop.
    ASSERT_EQ(service->checkStops.size(), 2);
    EXPECT_TRUE(service->checkStops[0].stop_requested());
    // Opened in reverse order, so the outdated answer arrives after the valid one, when it could
    // overwrite it.
    second->open();
    ASSERT_TRUE(waitUntil([&] { return model.validationStatus() == Status::valid; }));
    first->open();
    // Gives the late answer its chance to be delivered. There is no state to wait for, since the
    // right outcome is that nothing changes.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.validationStatus(), Status::valid);

    // Clearing the address while a check runs: nothing shown, and its answer changes nothing.
    auto third = std::make_shared<Gate>();
    service->validationGates = {third};
    model.validateInput();
    EXPECT_TRUE(model.isValidating());
    model.setUrl("");
    model.validateInput();
    EXPECT_FALSE(model.isValidating());
    EXPECT_EQ(model.validationStatus(), Status::none);
    third->open();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.validationStatus(), Status::none);
    EXPECT_EQ(model.validationMessage(), "");
}

TEST_F(AddDataSourceViewModelTest, ANameTypedAfterTheAddressStartsTheCheck)
{
    fill("", good);
    EXPECT_EQ(model.validationStatus(), Status::none);
    // No validateInput here: the setter alone has to start the check, as the address is already
    // filled in.
    model.setName("M");
    ASSERT_TRUE(waitUntil([&] { return model.validationStatus() == Status::valid; }));
    EXPECT_TRUE(model.canAddDataSource());
}

TEST_F(AddDataSourceViewModelTest, AddingSucceedsOnceOrKeepsTheForm)
{
    int added = 0;
    model.onDataSourceAdded = [&] { ++added; };
    fill("Mine", good);
    ASSERT_TRUE(waitUntil([&] { return model.canAddDataSource(); }));

    // Makes the service refuse although the form was found valid, the case of a source that exists
    // already. What the user typed must survive, so that it can be corrected.
    service->addFailure = [] { throw IPTVServiceError::duplicateDataSource(); };
    ASSERT_TRUE(test::finish(model.addDataSource()));
    EXPECT_EQ(model.alertTitle(), "The source already exists");
    EXPECT_EQ(model.name(), "Mine");
    EXPECT_EQ(model.url(), good);
    EXPECT_FALSE(model.isAdding());
    EXPECT_EQ(added, 0);
    // Clears the alert, so the title compared at the end can come only from the last attempt.
    model.dismissAlert();

    service->addFailure = nullptr;
    ASSERT_TRUE(test::finish(model.addDataSource()));
    EXPECT_EQ(added, 1);
    // A list of exactly one entry also shows that the refused attempt was not recorded as added.
    EXPECT_EQ(service->added, QStringList{QString("Mine|") + good});
    EXPECT_EQ(model.name(), "");
    EXPECT_EQ(model.url(), "");
    EXPECT_EQ(model.validationStatus(), Status::none);
    EXPECT_FALSE(model.isAdding());
    EXPECT_TRUE(logs.contains("Add data source - Mine"));

    // A form the button would not have let through.
    model.setName("Mine");
    model.setUrl("not a url");
    // Called without a check beforehand: adding has to test the address itself, and the counter
    // stays at 1.
    ASSERT_TRUE(test::finish(model.addDataSource()));
    EXPECT_EQ(model.alertTitle(), "Invalid URL");
    EXPECT_EQ(added, 1);
}

TEST_F(AddDataSourceViewModelTest, TheExampleFillsBothFieldsAndChecksOnce)
{
    model.selectPredefinedDataSourceAt(0);
    EXPECT_EQ(model.name(), "Example Source");
    EXPECT_EQ(model.url(), AddDataSourceViewModel::exampleUrl);
    // Compared as a whole list: filling two fields must lead to one request, not one for each
    // field.
    EXPECT_EQ(service->checked, QStringList{AddDataSourceViewModel::exampleUrl});
    model.pasteFromClipboard();
    EXPECT_EQ(model.url(), AddDataSourceViewModel::exampleUrl);
}

} // namespace
