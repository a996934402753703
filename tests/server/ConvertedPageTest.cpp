// A page of items converted as it is read against reading the whole page and converting it
// afterwards: the client must get the same common records, the same count, and for an answer
// that cannot be read the same nothing and the same redacted log line.

#include "../model/ServerFixtures.h"
#include "WrongTypeVariants.h"

#include "core/platform/Log.h"
#include "core/registry/JsonText.h"
#include "model/ORVXEmbyMediaModel.h"
#include "model/ORVXEmbyPageable.h"
#include "settings/OtherSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace orvane;
using namespace orvane::test;

namespace {

using Json = nlohmann::ordered_json;

const QString kPageServer = QStringLiteral("http://h:8096");

// What the client keeps of a page, as text: its common records and count, or "nothing", and
// the log lines reading it wrote.
struct PageOutcome
{
    std::string page;
    QStringList log;

    bool operator==(const PageOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PageOutcome& outcome)
{
    return out << outcome.page << " / " << outcome.log.join(QLatin1Char('|')).toStdString();
}

std::string pageText(const std::optional<QList<ORVXMediaModel>>& items, std::optional<qint64> count)
{
    Json page = Json::object();
    if (items)
        page["items"] = *items;
    if (count)
        page["count"] = *count;
    return page.dump();
}

// Reading the page, then converting it: what the client did before.
PageOutcome decodedThenConverted(const QByteArray& body, const QString& prefix)
{
    log::CaptureSink sink;
    std::optional<ORVXEmbyPageable<ORVXEmbyMediaModel>> page = decodePageable<ORVXEmbyMediaModel>(body);
    if (!page)
        return {"nothing", sink.entries()};
    serverimage::ItemAddresses addresses(kPageServer, prefix);
    std::optional<QList<ORVXMediaModel>> items;
    if (page->items)
        items = convertItems(std::move(*page->items), addresses);
    return {pageText(items, page->totalCount), sink.entries()};
}

PageOutcome convertedAsRead(const QByteArray& body, const QString& prefix)
{
    log::CaptureSink sink;
    serverimage::ItemAddresses addresses(kPageServer, prefix);
    const std::optional<ConvertedMediaPage> page = decodeConvertedPage(body, addresses);
    if (!page)
        return {"nothing", sink.entries()};
    return {pageText(page->items, page->totalCount), sink.entries()};
}

struct PageFixture
{
    const char* file;
    QString prefix;
};

// Every recorded page of items, each with its server kind's addresses.
const PageFixture kPages[] = {
    {"emby-items.json", serverimage::kEmbyPrefix},
    {"jellyfin-items.json", QString()},
    {"emby-library.json", serverimage::kEmbyPrefix},
    {"jellyfin-library.json", QString()},
};

void expectSameAsDecodedThenConverted(const QByteArray& body, const QString& prefix, const std::string& what)
{
    EXPECT_EQ(convertedAsRead(body, prefix), decodedThenConverted(body, prefix)) << what;
}

class ConvertedPage : public testing::Test
{
protected:
    void SetUp() override { OtherSettings::shared().setPictureQuality(PictureQuality::Normal); }
};

} // namespace

TEST_F(ConvertedPage, EveryRecordedPageConvertsAsReadingThenConvertingDoes)
{
    for (const PageFixture& fixture : kPages) {
        const QByteArray body = serverFixture(fixture.file);
        serverimage::ItemAddresses addresses(kPageServer, fixture.prefix);
        EXPECT_TRUE(readConvertedAnswer(body, addresses)) << fixture.file << " fell back to the tree reader";
        const PageOutcome outcome = convertedAsRead(body, fixture.prefix);
        EXPECT_NE(outcome.page, "nothing") << fixture.file;
        EXPECT_TRUE(outcome.log.isEmpty()) << fixture.file;
        expectSameAsDecodedThenConverted(body, fixture.prefix, fixture.file);
    }
}

// The reader gives up part way through these, after converting the items before: what it
// converted is dropped, and the tree reader's page or its logged refusal is the answer.
TEST_F(ConvertedPage, CutOrWronglyTypedPagesGiveWhatReadingThenConvertingGives)
{
    for (const PageFixture& fixture : kPages) {
        const QByteArray body = serverFixture(fixture.file);
        for (qsizetype length = 0; length < body.size(); ++length) {
            // A copy of its own: a cut view of the whole would have the padding for free.
            const QByteArray cut(body.constData(), length);
            expectSameAsDecodedThenConverted(cut, fixture.prefix,
                                             std::string(fixture.file) + " cut at " + std::to_string(length));
        }
        forEachWrongTypeVariant(orvane::parseJson<Json>(body), [&](const std::string& text) {
            expectSameAsDecodedThenConverted(QByteArray::fromStdString(text), fixture.prefix, text);
        });
    }
}

TEST_F(ConvertedPage, UnusualPagesGiveWhatReadingThenConvertingGives)
{
    struct Row
    {
        const char* what;
        const char* body;
    };
    const Row rows[] = {
        {"no items member", R"({"TotalRecordCount":3})"},
        {"null items", R"({"Items":null,"TotalRecordCount":3})"},
        {"empty items", R"({"Items":[]})"},
        {"items twice, the last one kept",
         R"({"Items":[{"Id":"a1","Name":"A"}],"Items":[{"Id":"b2","Name":"B"}]})"},
        {"a stored-only member in the second item", R"({"Items":[{"Id":"a1"},{"Id":"b2","Image":{}}]})"},
        {"a bad item after good ones", R"({"Items":[{"Id":"a1"},{"Id":"b2"},{"Id":4}]})"},
        {"text after the page", R"({"Items":[{"Id":"a1"}]} [])"},
        {"not a page", R"([{"Id":"a1"}])"},
        {"empty body", ""},
    };
    for (const Row& row : rows)
        expectSameAsDecodedThenConverted(QByteArray(row.body), serverimage::kEmbyPrefix, row.what);

    log::CaptureSink sink;
    serverimage::ItemAddresses addresses(kPageServer, serverimage::kEmbyPrefix);
    EXPECT_FALSE(decodeConvertedPage(std::nullopt, addresses));
    EXPECT_EQ(sink.entries(), QStringList());
}
