// The 189 cloud's answers as they decode, and the forms its sign-in posts.

#include "drives/ORVX189DriveApi.h"
#include "drives/ORVX189Records.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Checks both directions of the 189 exchange without a network. decode189Answer turns raw bytes
// into a reading that holds a record and a failure text, and the tests compare the record with an
// expected value or require that there is none. The form builders turn configuration and account
// values into name and value pairs, and formBody turns such pairs into the bytes that are posted.
// Address and hex helpers are checked last. The tests share no state and can run in any order.
struct CloudListingCase
{
    const char* name;
    QByteArray body;
    // Nothing: the whole answer fails.
    std::optional<ORVX189ListChildrenResponse> expected;
};

TEST(Cloud189Records, ListingAnswersDecodeWholeOrNotAtAll)
{
    // Expected records name just the members that differ from the defaults, so the first row also
    // requires a fresh record to have zero counts and empty lists. In the second row "size":null
    // must compare equal to a size that was never set, and "extra" and "md5" must not fail the
    // answer.
    const CloudListingCase cases[] = {
        {"both lists empty", R"({"res_code":0,"fileListAO":{"count":0,"fileList":[],"folderList":[]}})",
         ORVX189ListChildrenResponse{}},
        {"a folder without size and a file with a null size, unknown keys ignored",
         R"({"res_code":0,"extra":1,"fileListAO":{"count":2,"fileList":[{"id":7,"name":"a.mkv","size":null,)"
         R"("md5":"x"}],"folderList":[{"id":8,"name":"Movies","parentId":-11}]}})",
         ORVX189ListChildrenResponse{
             .fileListAO = {.count = 2,
                            .fileList = {{.id = 7, .name = QStringLiteral("a.mkv")}},
                            .folderList = {{.id = 8, .name = QStringLiteral("Movies"), .parentId = -11}}}}},
        {"a file with its size",
         R"({"res_code":0,"fileListAO":{"count":1,"fileList":[{"id":9,"name":"b",)"
         R"("size":1048576}],"folderList":[]}})",
         ORVX189ListChildrenResponse{
             .fileListAO = {.count = 1,
                            .fileList = {{.id = 9, .name = QStringLiteral("b"), .size = 1048576}}}}},
        {"no folderList", R"({"res_code":0,"fileListAO":{"count":0,"fileList":[]}})", std::nullopt},
        {"no fileList", R"({"res_code":0,"fileListAO":{"count":0,"folderList":[]}})", std::nullopt},
        {"an id given as text",
         R"({"res_code":0,"fileListAO":{"count":1,"fileList":[{"id":"7","name":"a"}],"folderList":[]}})",
         std::nullopt},
        {"no res_code", R"({"fileListAO":{"count":0,"fileList":[],"folderList":[]}})", std::nullopt},
        {"not JSON", "<html>sign in first</html>", std::nullopt},
    };
    for (const CloudListingCase& c : cases) {
        const auto reading = decode189Answer<ORVX189ListChildrenResponse>(c.body);
        // An empty optional equals only another empty one, so a refused row passes when no record
        // came out, not when a partly filled one did.
        EXPECT_EQ(reading.record, c.expected) << c.name;
        // The failure text is empty exactly when a record is expected, so either half of the
        // reading tells how decoding went.
        EXPECT_EQ(reading.failure.isEmpty(), c.expected.has_value()) << c.name;
    }
}

TEST(Cloud189Records, EnvelopesAndAddressAnswers)
{
    // The envelope is looser than the listing: with every key absent it still decodes, to a
    // default record.
    EXPECT_EQ(decode189Answer<ORVX189Response<QString>>("{}").record, ORVX189Response<QString>{});
    // A null "data" gives the same record as a missing one.
    EXPECT_EQ(decode189Answer<ORVX189Response<QString>>(R"({"data":null,"msg":"ok"})").record,
              ORVX189Response<QString>{.msg = QStringLiteral("ok")});
    EXPECT_EQ(decode189Answer<ORVX189Response<QString>>(R"({"data":"https://x/y","result":0})").record,
              ORVX189Response<QString>{.data = QStringLiteral("https://x/y")});
    // Optional does not mean untyped: an object where text is expected fails the answer, and so
    // does an array in place of the envelope.
    EXPECT_FALSE(decode189Answer<ORVX189Response<QString>>(R"({"data":{"a":1}})").record);
    EXPECT_FALSE(decode189Answer<ORVX189Response<QString>>("[]").record);

    // The parentheses around the expected record are needed: the preprocessor would otherwise
    // split the macro's arguments at the commas between the braces.
    EXPECT_EQ(
        decode189Answer<ORVX189FileInfo>(R"({"downloadUrl":"//d/1","fileName":"a","fileType":"mkv"})").record,
        (ORVX189FileInfo{.downloadUrl = QStringLiteral("//d/1"),
                         .fileName = QStringLiteral("a"),
                         .fileType = QStringLiteral("mkv")}));
    // A videoUrl does not stand in for the missing downloadUrl.
    EXPECT_FALSE(
        decode189Answer<ORVX189FileInfo>(R"({"videoUrl":"//v/1","fileName":"a","fileType":"mkv"})").record);
    // Unlike the empty envelope above, an empty object inside "normal" fails the whole answer.
    EXPECT_FALSE(decode189Answer<ORVX189VideoPlayInfo>(R"({"normal":{}})").record);

    // The failure tells where the text broke, never what it said.
    const auto broken =
        decode189Answer<ORVX189VideoPlayInfo>("{\"normal\":{\"url\":\"https://secret-play/x\"");
    // The text ends after a complete URL with both braces still open, so the address has already
    // been read when decoding fails.
    EXPECT_FALSE(broken.record);
    EXPECT_FALSE(broken.failure.contains(QLatin1String("secret-play"))) << broken.failure.toStdString();
}

TEST(Cloud189Records, ConfigurationAnswersNeedEveryMember)
{
    const QByteArray whole = R"({"data":{"accountType":"02","isOauth2":false,"mailSuffix":"@189.cn",)"
                             R"("returnUrl":"https://r/","paramId":"P1","clientType":-3},"msg":"ok"})";
    const auto config = decode189Answer<ORVX189Response<ORVX180AppConfig>>(whole).record;
    // The lines below dereference both layers, so the test must stop here if either the record or
    // its data is missing.
    ASSERT_TRUE(config && config->data);
    EXPECT_EQ(config->data->clientType, -3);
    EXPECT_FALSE(config->data->isOauth2);
    // isOauth2 must be a JSON Boolean.
    QByteArray numeric = whole;
    // The text "false" occurs once in the answer, so just the value of isOauth2 changes, from
    // false to 0.
    numeric.replace("false", "0");
    EXPECT_FALSE(decode189Answer<ORVX189Response<ORVX180AppConfig>>(numeric).record);
    EXPECT_FALSE(
        decode189Answer<ORVX189Response<ORVX180EncryptConfig>>(R"({"data":{"pre":"{RSA}"}})").record);
    // An envelope without data is a successful decode, so callers must check the record and then
    // its data.
    const auto keyless = decode189Answer<ORVX189Response<ORVX180EncryptConfig>>(R"({"data":null})").record;
    ASSERT_TRUE(keyless);
    EXPECT_FALSE(keyless->data);
}

TEST(Cloud189Records, SignInFormFieldsInTheirOrder)
{
    struct Case
    {
        bool isOauth2;
        qint64 clientType;
        const char* oauth;
        const char* client;
    };
    // The client types cover a negative number and zero: -3 keeps its sign, and 0 is sent as "0",
    // not left empty.
    for (const Case c : {Case{true, 42, "1", "42"}, Case{false, 42, "0", "42"}, Case{false, -3, "0", "-3"},
                         Case{true, 0, "1", "0"}}) {
        const ORVX180AppConfig config{.accountType = QStringLiteral("02"),
                                      .isOauth2 = c.isOauth2,
                                      .mailSuffix = QStringLiteral("@189.cn"),
                                      .returnUrl = QStringLiteral("https://r.example/cb?x=1&y=2"),
                                      .paramId = QStringLiteral("P+1"),
                                      .clientType = c.clientType};
        // Values are still unescaped at this stage: returnUrl keeps its "&" and paramId its "+".
        // Escaping belongs to formBody, and doing it here too would encode them twice. Fields
        // without a value stay in the form as empty text.
        const ORVX189Form expected{
            {"version", "v2.0"},
            {"apToken", ""},
            {"appKey", "cloud"},
            {"accountType", "02"},
            {"userName", "{RSA}ab"},
            {"epd", "{RSA}cd"},
            {"captchaType", ""},
            {"validateCode", ""},
            {"smsValidateCode", ""},
            {"captchaToken", ""},
            {"returnUrl", "https://r.example/cb?x=1&y=2"},
            {"mailSuffix", "@189.cn"},
            {"dynamicCheck", "FALSE"},
            {"clientType", c.client},
            {"cb_SaveName", "3"},
            {"isOauth2", c.oauth},
            {"state", ""},
            {"paramId", "P+1"},
        };
        EXPECT_EQ(
            signInForm(QStringLiteral("cloud"), config, QStringLiteral("{RSA}ab"), QStringLiteral("{RSA}cd")),
            expected)
            << c.client;
    }
    // The version is "2.0" here but "v2.0" in the sign-in form, so the two cannot share one
    // constant.
    EXPECT_EQ(appConfigForm("cloud"), (ORVX189Form{{"version", "2.0"}, {"appKey", "cloud"}}));
    EXPECT_EQ(encryptConfigForm(""), (ORVX189Form{{"appId", ""}}));
}

TEST(Cloud189Records, FormBodiesEncodeNamesAndValues)
{
    const QByteArray body =
        formBody({{"returnUrl", "https://r.example/cb?x=1&y=2"}, {"paramId", "P+1 =%"}, {"appKey", "云"}});
    // Every value reads back as itself: "&", "=", "+" and "%" are escaped.
    QUrlQuery query(QString::fromLatin1(body));
    // With a bare "&" the value would end at "x=1", and "y=2" would be read as a field of its own.
    EXPECT_EQ(query.queryItemValue("returnUrl", QUrl::FullyDecoded), "https://r.example/cb?x=1&y=2");
    EXPECT_EQ(query.queryItemValue("paramId", QUrl::FullyDecoded), "P+1 =%");
    // The raw bytes are checked as well because QUrlQuery does not read "+" as a space, so an
    // unescaped plus would pass the check above. The space must become %20.
    EXPECT_TRUE(body.contains("paramId=P%2B1%20%3D%25")) << body.toStdString();
    // The character is three bytes in UTF-8, each escaped by itself.
    EXPECT_TRUE(body.contains("appKey=%E4%BA%91")) << body.toStdString();
}

TEST(Cloud189Records, HexAndSchemesOfAnsweredAddresses)
{
    // The explicit length matters: the first byte is zero, and without it the array would end
    // there and be empty. Each byte gives two lower-case digits, so 0x0F becomes "0f".
    EXPECT_EQ(ORVX189DriveApi::hexString(QByteArray("\x00\x0F\xAB", 3)), "000fab");
    EXPECT_EQ(ORVX189DriveApi::hexString({}), "");
    // An address starting with "//" gains "https:" in front, while the empty one stays empty and
    // does not become a bare scheme.
    const std::pair<const char*, const char*> addresses[] = {
        {"//play.example/v.m3u8?sig=1", "https://play.example/v.m3u8?sig=1"},
        {"https://play.example/v", "https://play.example/v"},
        // Only an address without a scheme gains one.
        {"http://play.example/v", "http://play.example/v"},
        {"httpsx://odd", "httpsx://odd"},
        {"", ""},
    };
    for (const auto& [answered, expected] : addresses)
        EXPECT_EQ(ORVX189DriveApi::withScheme(answered), expected) << answered;
}

} // namespace
} // namespace orvane::test
