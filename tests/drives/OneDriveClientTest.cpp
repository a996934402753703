// The OneDrive client against a fixture server answering in the identity platform's and
// Graph's shapes.
#include "OneDriveFixture.h"

#include "drives/ORVXOneDriveFileProvider.h"
#include "support/PeakMemory.h"

#include <QCryptographicHash>

using namespace orvane;
using namespace orvane::test;
using Response = FixtureHttpServer::Response;

namespace {

// Builds a token reply by hand so that a test can do without a refresh token: the member is then
// missing, not empty. The texts go in unescaped, so they must hold no quotes or backslashes.
QByteArray renewedTokens(const QString& access, const QString& refresh = QString())
{
    QByteArray body =
        R"({"token_type":"Bearer","scope":"Files.ReadWrite","expires_in":3600,"access_token":")" +
        access.toUtf8() + '"';
    if (!refresh.isEmpty())
        body += R"(,"refresh_token":")" + refresh.toUtf8() + '"';
    return body + '}';
}

// Ids start again at "i0" on every page, so items of different pages differ by name here and not
// by id. An empty next link leaves the member out, which ends the chain.
QByteArray childrenPage(const QStringList& names, const QString& nextLink = QString())
{
    QByteArray body = R"({"value":[)";
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The comma is a plain character pointer, so the QByteArray to its right is what makes "+"
        // join texts.
        body += (i ? "," : "") + QByteArray(R"({"id":"i)") + QByteArray::number(i) + R"(","name":")" +
                names[i].toUtf8() + R"(","size":1,"webUrl":"w","eTag":"e","cTag":"c"})";
    }
    body += ']';
    if (!nextLink.isEmpty())
        body += R"(,"@odata.nextLink":")" + nextLink.toUtf8() + '"';
    return body + '}';
}

// A failed listing and an empty one look the same here; a test that has to tell them apart checks
// the optional or the failure as well.
QStringList itemNames(const std::optional<QList<OneDriveFileItem>>& items)
{
    QStringList names;
    for (const OneDriveFileItem& item : items.value_or(QList<OneDriveFileItem>()))
        names.append(item.name);
    return names;
}

// The root has this address of its own, while a folder below it is written as
// "root:/path:/children".
const QByteArray rootChildren = "/v1.0/me/drive/root/children";

} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class OneDriveClient : public OneDriveFixture
{};

// auth() does two things: it returns the address and keeps the matching state and verifier as the
// pending sign-in. Two addresses are made here to show that the second replaces the first, and
// that takePendingSignIn() hands out a sign-in for its own state only.
TEST_F(OneDriveClient, SignInAddressCarriesAFreshStateAndAChallenge)
{
    const QString first = ORVXOneDriveApi::auth(endpoints());
    const QString second = ORVXOneDriveApi::auth(endpoints());
    ASSERT_TRUE(first.startsWith(server.url("/common/oauth2/v2.0/authorize").toString() + '?'))
        << first.toStdString();

    // The query is split by hand so that the values stay as they were sent: the space in the scope
    // must be "%20", which a decoding parser would hide.
    const QString query = second.section('?', 1);
    const QStringList pairs = query.split('&');
    QMap<QString, QString> values;
    for (const QString& pair : pairs)
        values.insert(pair.section('=', 0, 0), pair.section('=', 1));
    // The map merges repeated names, so the count of pairs is what catches a parameter sent twice.
    EXPECT_EQ(pairs.size(), 7);
    EXPECT_EQ(QSet<QString>(values.keyBegin(), values.keyEnd()),
              (QSet<QString>{"client_id", "response_type", "scope", "redirect_uri", "state", "code_challenge",
                             "code_challenge_method"}));
    EXPECT_EQ(values["scope"], "Files.ReadWrite%20offline_access");
    EXPECT_EQ(values["redirect_uri"], "orvane://drive/onedrive");
    EXPECT_EQ(values["response_type"], "code");
    EXPECT_EQ(values["client_id"], "0d1f2e3c-4b5a-4697-8899-aabbccddeeff");
    EXPECT_EQ(values["code_challenge_method"], "S256");
    // At six bits a character, as in base64url, 22 characters hold 132 bits, while 21 hold only
    // 126.
    EXPECT_GE(values["state"].size(), 22) << "at least 128 bits";
    EXPECT_NE(values["state"], QUrlQuery(first.section('?', 1)).queryItemValue("state"));

    // Only the newest address is pending; its verifier is what the challenge was made of.
    EXPECT_FALSE(
        ORVXOneDriveApi::takePendingSignIn(QUrlQuery(first.section('?', 1)).queryItemValue("state")));
    const auto pending = ORVXOneDriveApi::takePendingSignIn(values["state"]);
    ASSERT_TRUE(pending);
    // The 32 bytes of the digest give 43 characters once the padding is dropped; a challenge that
    // kept its "=" would not match.
    EXPECT_EQ(QCryptographicHash::hash(pending->verifier.toLatin1(), QCryptographicHash::Sha256)
                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals),
              values["code_challenge"].toLatin1());
    EXPECT_FALSE(ORVXOneDriveApi::takePendingSignIn(values["state"])) << "one address, one redemption";

    // No application id, or an identity host without https: no address and nothing pending.
    OneDriveEndpoints unset = endpoints();
    unset.clientId.clear();
    // The fixture server speaks plain HTTP on the loopback address, so taking this permission away
    // is enough to have its host refused.
    OneDriveEndpoints plain = endpoints();
    plain.allowPlainHttpOnLoopback = false;
    for (const OneDriveEndpoints& refused : {unset, plain}) {
        EXPECT_EQ(ORVXOneDriveApi::auth(refused), QString());
        EXPECT_FALSE(ORVXOneDriveApi::hasPendingSignIn());
    }
}

// redeem() posts the code with the sign-in's verifier and passes a good reply to the listener
// stored in that sign-in. Its own result is an empty text in each of these cases, so success shows
// only in what the listener recorded.
TEST_F(OneDriveClient, RedemptionHandsTheReplyToItsListenerOnly)
{
    struct Case
    {
        const char* name;
        Response answer;
        bool told;
    };
    // The reply without "expires_in" has both tokens and still counts as a failure: without a
    // lifetime there is no telling when the access token has to be renewed.
    const QList<Case> cases = {
        {"tokens", Response::json(oneDriveFixture("token.json")), true},
        {"error object", Response::json(oneDriveFixture("token-error.json"), 400), false},
        {"no expires_in", Response::json(R"({"access_token":"x","refresh_token":"y"})"), false},
        {"not JSON", Response::make(502, "<html>Bad Gateway</html>", "text/html"), false},
        {"no answer", Response::dropped(), false},
    };
    for (const Case& c : cases) {
        server.clearRequests();
        server.on("POST", tokenPath, c.answer);
        const auto listener = std::make_shared<RecordingOneDriveAction>();
        const auto other = std::make_shared<RecordingOneDriveAction>();
        // This second listener is registered where any code could look it up, so a reply sent to
        // the shared one instead of the sign-in's own would show.
        BeanContainer::shared().setBean<ORVXOneDriveAction>(other);
        const OneDrivePendingSignIn signIn{"st-secret", "verifier-secret-0123456789", listener};
        EXPECT_EQ(await(ORVXOneDriveApi::redeem("code+/=secret", signIn, endpoints())), QString()) << c.name;
        // Removed before the ASSERT below, which could otherwise end the test with the listener
        // still registered.
        BeanContainer::shared().removeAllBeans<ORVXOneDriveAction>();
        EXPECT_TRUE(other->replies.isEmpty()) << c.name << ": only the sign-in's own listener";
        ASSERT_EQ(listener->replies.size(), c.told ? 1 : 0) << c.name;

        ASSERT_GE(server.requestsTo(tokenPath).size(), 1) << c.name;
        // The request is checked for the failing answers too, as what is sent must not depend on
        // what comes back.
        const auto request = server.requestsTo(tokenPath).first();
        EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
        const QMap<QString, QString> form = formOf(request.body);
        // The form is a QMap, so its keys come out in alphabetical order and not in the order they
        // were sent.
        EXPECT_EQ(form.keys(),
                  (QStringList{"client_id", "code", "code_verifier", "grant_type", "redirect_uri"}));
        EXPECT_EQ(form["grant_type"], "authorization_code");
        EXPECT_EQ(form["code"], "code+/=secret") << "a \"+\" in the code reaches the server as itself";
        EXPECT_EQ(form["code_verifier"], "verifier-secret-0123456789");
        EXPECT_EQ(form["redirect_uri"], "orvane://drive/onedrive");
        if (c.told) {
            const QVariantMap reply = listener->replies.first();
            // The listener gets an absolute time: the second of the test's clock plus the 3599
            // seconds the token lasts.
            EXPECT_EQ(reply["expires_at"].toLongLong(), nowSeconds + 3599);
            EXPECT_EQ(reply["expires_in"].typeId(), QMetaType::LongLong) << "whole numbers stay integers";
            EXPECT_EQ(reply["access_token"], "EwBwA8l6BAAUfixture-access-token");
        }
    }
    // An error code of the identity platform is on the list as well, so the server's error text
    // must stay out of the log along with the code, the state and the verifier.
    expectNoSecretLogged({"code+/=secret", "st-secret", "verifier-secret", "AADSTS70000"});
}

// A listing first compares the record's expires_at with the fixture's clock, renews the token if
// that time has passed, and only then asks for the children with the token that is now valid. The
// first half walks along the edge of expiry; the second lets two listings meet at one refresh.
TEST_F(OneDriveClient, AnExpiredTokenIsRenewedOnceBeforeTheListing)
{
    server.on("POST", tokenPath, Response::json(renewedTokens("new-access")));
    server.on("GET", rootChildren, Response::json(childrenPage({"a.mkv"})));

    struct Case
    {
        const char* name;
        qint64 expiresAt;
        QDateTime at;
        bool refreshed;
    };
    // The fixture's "now" lies a fraction after nowSeconds, while this is the second itself. A
    // token that expires at nowSeconds is therefore expired at "now" but not yet at "exact", since
    // only a time strictly past counts.
    const QDateTime exact = QDateTime::fromSecsSinceEpoch(nowSeconds, Qt::UTC);
    const QList<Case> cases = {
        {"a second ago", nowSeconds - 1, now, true},
        {"this very second, a moment into it", nowSeconds, now, true},
        {"equal to now", nowSeconds, exact, false},
        {"later", nowSeconds + 1, now, false},
    };
    for (const Case& c : cases) {
        server.clearRequests();
        // The clock has to be set before the listing starts, because the listing decides by it
        // whether to renew.
        now = c.at;
        saves = 0;
        const auto record = drive(c.expiresAt);
        EXPECT_EQ(itemNames(await(client(record)->listFiles("/"))), QStringList{"a.mkv"}) << c.name;
        EXPECT_EQ(server.requestsTo(tokenPath).size(), c.refreshed ? 1 : 0) << c.name;
        EXPECT_EQ(server.requestsTo(rootChildren).first().header("Authorization"),
                  c.refreshed ? "Bearer new-access" : "Bearer old-access-secret")
            << c.name;
        if (c.refreshed) {
            // The new lifetime counts from the whole second: the fraction in "now" is dropped, and
            // 3600 is added.
            EXPECT_EQ(record->auth.expires_at, nowSeconds + 3600) << c.name;
            EXPECT_EQ(record->auth.scope, "Files.ReadWrite") << c.name;
            // One renewal is one save; the listing that follows it adds none.
            EXPECT_EQ(saves, 1) << c.name;
            const QMap<QString, QString> form = formOf(server.requestsTo(tokenPath).first().body);
            EXPECT_EQ(form.keys(), (QStringList{"client_id", "grant_type", "redirect_uri", "refresh_token"}));
            EXPECT_EQ(form["grant_type"], "refresh_token");
            EXPECT_EQ(form["refresh_token"], "old-refresh-secret");
        }
    }

    // Two listings that find the token expired together wait for one refresh.
    server.clearRequests();
    server.on("POST", tokenPath, [](const FixtureHttpServer::Request&) {
        Response answer = Response::json(renewedTokens("shared-access"));
        // The delay keeps the first refresh unanswered long enough for the second listing to find
        // the token expired too.
        answer.delay = std::chrono::milliseconds(200);
        return answer;
    });
    const auto api = client(drive(nowSeconds - 10));
    // Shared with the listings: one that ends after a failed wait writes into no dead frame.
    using Items = std::optional<QList<OneDriveFileItem>>;
    // The client and the result are parameters and not captures: a coroutine's frame keeps its own
    // copies of parameters, while captures stay in the lambda, which is gone when the test body
    // ends.
    const auto listFiles = [](std::shared_ptr<ORVXOneDriveApi> api,
                              std::shared_ptr<Items> out) -> QCoro::Task<> {
        auto listing = api->listFiles("/");
        *out = co_await std::move(listing);
    };
    const auto first = std::make_shared<Items>();
    const auto second = std::make_shared<Items>();
    // Both are started before either is waited for; a wait in between would let the first refresh
    // finish and leave the second listing nothing to share.
    const auto firstDone = start(listFiles(api, first));
    const auto secondDone = start(listFiles(api, second));
    ASSERT_TRUE(waitUntil([&] { return *firstDone && *secondDone; }));
    EXPECT_EQ(server.requestsTo(tokenPath).size(), 1);
    for (const auto& request : server.requestsTo(rootChildren))
        EXPECT_EQ(request.header("Authorization"), "Bearer shared-access");
    EXPECT_EQ(itemNames(*first), QStringList{"a.mkv"});
    EXPECT_EQ(itemNames(*second), QStringList{"a.mkv"});
    expectNoSecretLogged({"new-access", "shared-access"});
}

// refresh() ends in the same way whether or not it got a token, so its outcome is read from the
// record and the number of saves. Either every field follows the new reply and is saved once, or
// the record stays exactly as it was.
TEST_F(OneDriveClient, RefreshKeepsTheRecordWholeOrChangesNothing)
{
    struct Case
    {
        const char* name;
        Response answer;
        bool renewed;
    };
    // A good status is not enough: the answer that is not JSON comes with 200 and must change
    // nothing.
    const QList<Case> cases = {
        {"new refresh token", Response::json(renewedTokens("new-access", "rotated-refresh")), true},
        {"no access token", Response::json(R"({"token_type":"Bearer","expires_in":3600})"), false},
        {"error object", Response::json(oneDriveFixture("token-error.json"), 400), false},
        {"not JSON", Response::make(200, "upstream says no", "text/plain"), false},
    };
    for (const Case& c : cases) {
        server.clearRequests();
        saves = 0;
        server.on("POST", tokenPath, c.answer);
        server.on("GET", rootChildren, Response::json(childrenPage({"a.mkv"})));
        const auto record = drive(nowSeconds - 5);
        // Taken as a copy, because the client works on the same record and would change a
        // reference along with it.
        const OneDriveAuth before = record->auth;
        const auto api = client(record);
        EXPECT_TRUE(finish(api->refresh())) << c.name;
        if (c.renewed) {
            EXPECT_EQ(record->auth.access_token, "new-access") << c.name;
            EXPECT_EQ(record->auth.refresh_token, "rotated-refresh") << c.name;
            EXPECT_EQ(record->auth.expires_at, nowSeconds + 3600) << c.name;
            // The rotated token must also show in secrets(), so that both views of the record
            // agree.
            EXPECT_EQ(record->secrets()["refresh_token"], "rotated-refresh") << c.name;
            EXPECT_EQ(saves, 1) << c.name;
        } else {
            EXPECT_EQ(record->auth, before) << c.name;
            EXPECT_EQ(saves, 0) << c.name;
            // The token is still expired, so the next listing tries again.
            await(api->listFiles("/"));
            // One request comes from refresh() and one from the listing after it; a client that
            // remembered the failure would stop at one.
            EXPECT_EQ(server.requestsTo(tokenPath).size(), 2) << c.name;
        }
    }
    expectNoSecretLogged({"new-access", "rotated-refresh", "AADSTS70000"});
}

// Each name is escaped by itself, so the slashes between names stay separators while "#", "?" and
// "%" become part of a name. Unescaped, "/Films #1" would end at the "#", as the rest would be
// read as a fragment.
TEST_F(OneDriveClient, ListingPathsAreEncodedPerSegment)
{
    struct Case
    {
        QString path;
        QByteArray requested;
    };
    // Only "/" turns into the root's own address. An empty path takes the general form, with
    // nothing between the two colons.
    const QList<Case> cases = {
        {"/", rootChildren},
        {"/Movies", "/v1.0/me/drive/root:/Movies:/children"},
        {"", "/v1.0/me/drive/root::/children"},
        {"/Films #1/Who?/100%", "/v1.0/me/drive/root:/Films%20%231/Who%3F/100%25:/children"},
    };
    for (const Case& c : cases) {
        server.clearRequests();
        // The server answers at the escaped address only, so a path escaped in another way would
        // not get the item "x".
        server.on("GET", c.requested, Response::json(childrenPage({"x"})));
        EXPECT_EQ(itemNames(await(client(drive())->listFiles(c.path))), QStringList{"x"})
            << c.path.toStdString();
        ASSERT_EQ(server.requestCount(), 1) << c.path.toStdString();
        EXPECT_EQ(server.requests().first().path, c.requested);
        EXPECT_EQ(server.requests().first().query, "") << "no page size, no field selection";
        EXPECT_EQ(server.requests().first().header("Authorization"), "Bearer old-access-secret");
    }
}

// Next links are whole addresses chosen by the server, and each request for one carries the access
// token. The client therefore has to look at the host before it follows a link, and must also
// notice a link it has already followed.
TEST_F(OneDriveClient, ListingFollowsNextLinksOnTheGraphHostOnly)
{
    FixtureHttpServer elsewhere;
    // This server answers every path, so a link followed by mistake would show both in the names
    // and in the request count.
    elsewhere.setFallback(
        [](const FixtureHttpServer::Request&) { return Response::json(childrenPage({"stolen"})); });
    server.on("GET", rootChildren,
              Response::json(childrenPage({"a", "b"}, server.url("/next/2").toString())));
    server.on("GET", "/next/2", Response::json(childrenPage({"c"}, elsewhere.url("/next/3").toString())));

    // Refusing the last link does not undo the listing: the items of the two pages already read
    // are kept.
    EXPECT_EQ(itemNames(await(client(drive())->listFiles("/"))), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(server.requestsTo("/next/2").first().header("Authorization"), "Bearer old-access-secret");
    EXPECT_EQ(elsewhere.requestCount(), 0) << "the token goes to no other host";
    EXPECT_TRUE(log.contains("not followed"));

    // A link back to itself lists its page once.
    server.on("GET", "/loop", Response::json(childrenPage({"p"}, server.url("/loop").toString())));
    server.on("GET", "/v1.0/me/drive/root:/Loop:/children",
              Response::json(childrenPage({"q"}, server.url("/loop").toString())));
    // listFolder() is used here because it also tells how much of the folder was read. The first
    // page gives "q" and the second "p"; the second page's link points to itself, so reading stops
    // with the extent cut short.
    const OneDriveListing loop = await(client(drive())->listFolder("/Loop"));
    EXPECT_EQ(itemNames(loop.items), (QStringList{"q", "p"}));
    EXPECT_EQ(loop.extent, DriveListExtent::cutShort);
    EXPECT_EQ(server.requestsTo("/loop").size(), 1);
}

// Each case describes a chain of pages by a function from page number to names and next page, then
// states what listFolder() must make of it: the names without repeats, how complete the list is,
// and how many requests it took. Reading ends at a page without a link, a link already followed, a
// page that brings nothing new, a page that keeps failing, or the limit on entries.
TEST_F(OneDriveClient, NextLinksThatRepeatOrGoOnWithoutEndListEachItemOnceAndSayTheListIsCutShort)
{
    // maxListedEntries has to be a multiple of this. The expected names are added in whole pages
    // until the limit is reached, while the expected request count is a division that rounds down,
    // so the two would disagree otherwise.
    constexpr int perPage = 250;
    // Page n of a chain: the names it holds and its next link, none after the last.
    using Chain = std::function<std::pair<QStringList, int>(int page)>;
    // The page number is part of each name, as in "p2-0", so a name can only repeat when a page is
    // repeated.
    const auto pageNames = [](int page, int count) {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names.append(QStringLiteral("p%1-%2").arg(page).arg(i));
        return names;
    };
    const struct
    {
        const char* name;
        Chain chain;
        int failing; // a page that answers 503, or -1
        QStringList expected;
        DriveListExtent extent;
        // Repeated requests count too: when page 2 fails, pages 0 and 1 take one request each and
        // page 2 is asked for twice, which makes 4. With a link from page 2 back to page 1, the
        // link is not followed and the count stays at 3.
        int requests;
    } cases[] = {
        {"honest pages without end", [&](int page) { return std::pair(pageNames(page, perPage), page + 1); },
         -1,
         [&] {
             // Whole pages are added until the limit is reached, which is where the listing has to
             // stop by itself, as this chain has no last page.
             QStringList all;
             for (int page = 0; all.size() < maxListedEntries; ++page)
                 all += pageNames(page, perPage);
             return all;
         }(),
         DriveListExtent::cutShort, int(maxListedEntries) / perPage},
        {"a next link back to an earlier page",
         [&](int page) { return std::pair(pageNames(page, 2), page == 2 ? 1 : page + 1); }, -1,
         pageNames(0, 2) + pageNames(1, 2) + pageNames(2, 2), DriveListExtent::cutShort, 3},
        {"the same items on every page", [&](int page) { return std::pair(pageNames(0, 2), page + 1); }, -1,
         pageNames(0, 2), DriveListExtent::cutShort, 2},
        // More than the service puts on a page, then the same again: the whole folder every time.
        {"the whole folder on every page",
         [&](int page) { return std::pair(pageNames(0, perPage), page + 1); }, -1, pageNames(0, perPage),
         DriveListExtent::whole, 2},
        {"a later page that fails twice", [&](int page) { return std::pair(pageNames(page, 2), page + 1); },
         2, pageNames(0, 2) + pageNames(1, 2), DriveListExtent::pageMissing, 4},
        {"honest pages", [&](int page) { return std::pair(pageNames(page, 2), page < 3 ? page + 1 : -1); },
         -1, pageNames(0, 2) + pageNames(1, 2) + pageNames(2, 2) + pageNames(3, 2), DriveListExtent::whole,
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        const QUrl base = server.url("/");
        // The server keeps these handlers beyond this turn of the loop, so they hold copies of the
        // chain and the address and no reference to the case.
        const auto answer = [chain = c.chain, failing = c.failing, base](int page) {
            if (page == failing)
                return Response::make(503, "busy");
            const auto [names, next] = chain(page);
            return Response::json(childrenPage(
                names,
                next < 0 ? QString() : base.resolved(QUrl(QStringLiteral("/next/%1").arg(next))).toString()));
        };
        server.on("GET", rootChildren, [answer](const FixtureHttpServer::Request&) { return answer(0); });
        // The prefix "/next/" is six characters long, so "/next/12" asks for page 12.
        server.setFallback([answer](const FixtureHttpServer::Request& request) {
            return request.path.startsWith("/next/") ? answer(request.path.mid(6).toInt())
                                                     : Response::notFound();
        });
        const PeakGrowth peak;
        // The chain without end takes maxListedEntries / 250 requests, so the wait is a generous
        // one.
        const OneDriveListing listing = await(client(drive())->listFolder("/"), std::chrono::seconds(60));
        ASSERT_FALSE(listing.failure);
        EXPECT_EQ(itemNames(listing.items), c.expected);
        EXPECT_EQ(listing.extent, c.extent);
        EXPECT_EQ(server.requestCount(), c.requests);
        // The bound of 256 MiB holds for the chain without end as well: the limit on entries has
        // to keep memory in check, not only the length of the list.
        EXPECT_LT(peak.bytes(), qint64(256) * 1024 * 1024);
        // Printed for passing runs too, so that growth can be seen before it reaches the bound.
        std::printf("%s: %lld bytes of peak growth\n", c.name, static_cast<long long>(peak.bytes()));
    }
}

// Each answer is put to three callers: listFiles(), which has only an empty optional to report a
// failure; the client's listFolder(), which adds the reason; and the provider's listFolder(),
// which adds the ".." row. All three have to agree on whether the listing failed.
TEST_F(OneDriveClient, ListingFailuresGiveNothingAndSayWhy)
{
    using Kind = DriveFailure::Kind;
    struct Case
    {
        const char* name;
        Response answer;
        // No value means that the listing must fail; this is not the same as an empty list of
        // names.
        std::optional<QStringList> names;
        // An empty text means that the log is not checked for this case.
        QString logged;
        std::optional<DriveFailure> failure;
    };
    // The status picks the kind of failure: 401 is about credentials, 403 about access, and 400,
    // 502 and 503 count as the server failing. A good status with an item that cannot be read is
    // also the server failing, but carries no number. A code with a line break is logged with a
    // space in its place, so one entry stays on one line.
    const QList<Case> cases = {
        {"recorded", Response::json(oneDriveFixture("children.json")), QStringList{"Movies", "a.mkv"},
         QString(), std::nullopt},
        {"Graph error object", Response::json(oneDriveFixture("graph-error.json"), 401), std::nullopt,
         "InvalidAuthenticationToken", DriveFailure{Kind::credentials, 401}},
        {"access denied", Response::json(R"({"error":{"code":"accessDenied","message":"m"}})", 403),
         std::nullopt, "accessDenied", DriveFailure{Kind::noAccess, 403}},
        {"service unavailable", Response::json(R"({"error":{"code":"serviceNotAvailable"}})", 503),
         std::nullopt, "serviceNotAvailable", DriveFailure{Kind::serverFailed, 503}},
        {"error code over two lines", Response::json(R"({"error":{"code":"Bad\nLine"}})", 400), std::nullopt,
         "error Bad Line", DriveFailure{Kind::serverFailed, 400}},
        // An error object without its code, empty or holding something else.
        {"empty error object", Response::json(R"({"error":{}})", 400), std::nullopt,
         "Graph answered error (none)", DriveFailure{Kind::serverFailed, 400}},
        {"error object without a code", Response::json(R"({"error":{"x":1}})", 400), std::nullopt,
         "Graph answered error (none)", DriveFailure{Kind::serverFailed, 400}},
        {"error code not a text", Response::json(R"({"error":{"code":7}})", 400), std::nullopt,
         "Graph answered error (none)", DriveFailure{Kind::serverFailed, 400}},
        {"not JSON", Response::make(502, "<html>Bad Gateway</html>", "text/html"), std::nullopt, "not JSON",
         DriveFailure{Kind::serverFailed, 502}},
        {"item without a name", Response::json(R"({"value":[{"id":"1","size":1}]})"), std::nullopt,
         "listFiles(path:)", DriveFailure{Kind::serverFailed}},
        {"no answer", Response::dropped(), std::nullopt, QString(), DriveFailure{Kind::noAnswer}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that an entry logged for an earlier answer cannot satisfy this
        // one.
        log.clear();
        server.on("GET", rootChildren, c.answer);
        const auto items = await(client(drive())->listFiles("/"));
        EXPECT_EQ(items.has_value(), c.names.has_value()) << c.name;
        if (c.names) {
            EXPECT_EQ(itemNames(items), *c.names) << c.name;
        }
        if (!c.logged.isEmpty()) {
            EXPECT_TRUE(log.contains(c.logged)) << c.name << log.entries().join('\n').toStdString();
        }
        const OneDriveListing listing = await(client(drive())->listFolder("/"));
        EXPECT_EQ(listing.failure, c.failure) << c.name;
        // The page is told the same, with the way back when there is one.
        const auto files = std::make_shared<ORVXOneDriveFileProvider>(drive(), endpoints());
        // A folder below the root is used here, since the root has no ".." row to look for.
        server.on("GET", "/v1.0/me/drive/root:/Films:/children", c.answer);
        const DriveListing folder = await(files->listFolder("/Films"));
        EXPECT_EQ(folder.failure, c.failure) << c.name;
        if (c.failure) {
            // A failed folder still has this one row, so the viewer can leave it.
            ASSERT_EQ(folder.files.size(), 1) << c.name;
            EXPECT_EQ(folder.files[0].name, "..") << c.name;
        }
    }
    // The folder of the recorded page comes without "cTag" and keeps its facet.
    server.on("GET", rootChildren, Response::json(oneDriveFixture("children.json")));
    const auto items = await(client(drive())->listFiles("/"));
    ASSERT_TRUE(items);
    EXPECT_EQ(items->first().folder, OneDriveFolderProp{2});
    EXPECT_FALSE(items->first().cTag);
    // The address must come through whole, with its query, since that is the part that grants the
    // download.
    EXPECT_EQ(items->last().downloadUrl, "https://download.example/fixture/a.mkv?tempauth=fixture-temp");
    expectNoSecretLogged();
}

// read() takes two requests: one to Graph for the item, with the token, and one to the download
// address found in it. The second address grants access by itself, so the token is left off and
// reaches no other host.
TEST_F(OneDriveClient, ReadFetchesTheDownloadAddressWithoutTheToken)
{
    server.serveBytes("/dl/a.bin", "file bytes");
    server.on(
        "GET", "/v1.0/me/drive/root:/a.bin",
        Response::json(R"({"@microsoft.graph.downloadUrl":")" + server.url("/dl/a.bin").toEncoded() + "\"}"));
    server.on("GET", "/v1.0/me/drive/root:/Movies", Response::json(oneDriveFixture("folder-item.json")));

    const auto api = client(drive());
    EXPECT_EQ(await(api->read("/a.bin")), QByteArray("file bytes"));
    EXPECT_FALSE(server.requestsTo("/dl/a.bin").first().hasHeader("Authorization"));

    // The result is no value rather than empty bytes, which would look like an empty file.
    EXPECT_EQ(await(api->read("/Movies")), std::nullopt) << "a folder has no download address";
    EXPECT_TRUE(log.contains("read(path:)"));

    // The outer optional tells whether the callback ran, the inner one whether it brought bytes.
    // With a single optional, a failed read could not be told from a callback that never came.
    std::optional<std::optional<QByteArray>> completed;
    api->readWithPath("/a.bin", [&](std::optional<QByteArray> bytes) { completed = bytes; });
    ASSERT_TRUE(waitUntil([&] { return completed.has_value(); }));
    EXPECT_EQ(*completed, QByteArray("file bytes"));
}

// write() first asks Graph for an upload session, with the token, and then sends all the bytes in
// one PUT to the address the session names. Its result follows the status of that PUT: 201 gives
// true and 500 gives false.
TEST_F(OneDriveClient, WriteSendsOneFragmentAndReportsTheUploadStatus)
{
    // The recorded session holds a marker in place of the host; with the fixture server's address
    // put in, the PUT arrives at "/up/fixture-session".
    const QByteArray session =
        oneDriveFixture("upload-session.json").replace("UPLOAD_BASE", server.url("").toEncoded());
    server.on("POST", "/v1.0/me/drive/root:/up/f.bin:/createUploadSession", Response::json(session));

    struct Case
    {
        const char* name;
        qsizetype bytes;
        int status;
        bool written;
    };
    const QList<Case> cases = {
        {"1000 bytes", 1000, 201, true},
        {"answered 500", 1000, 500, false},
        {"no bytes", 0, 201, false},
    };
    for (const Case& c : cases) {
        server.clearRequests();
        server.on("PUT", "/up/fixture-session", Response::json("{}", c.status));
        EXPECT_EQ(await(client(drive())->write("/up/f.bin", QByteArray(c.bytes, 'x'))), c.written) << c.name;
        // Not even a session is asked for when there are no bytes. The checks below need a
        // recorded PUT, so this case ends here.
        if (c.bytes == 0) {
            EXPECT_EQ(server.requestCount(), 0) << "nothing is sent for no bytes";
            continue;
        }
        const auto put = server.requestsTo("/up/fixture-session").first();
        // The last position is inclusive, so 1000 bytes run from 0 to 999.
        EXPECT_EQ(put.header("Content-Range"), "Bytes 0-999/1000");
        EXPECT_FALSE(put.hasHeader("Authorization"));
        EXPECT_EQ(put.body.size(), 1000);
    }

    server.on("POST", "/v1.0/me/drive/root:/up/g.bin:/createUploadSession",
              Response::json(oneDriveFixture("graph-error.json"), 403));
    // Starts as true, so that the false expected at the end can only have come from the callback.
    bool answered = true;
    bool completed = false;
    // The test lets go of its client at the end of this statement, and the callback still has to
    // come. The session is refused with 403, so the write fails before any bytes are sent.
    client(drive())->writeWithPath("/up/g.bin", "x", [&](bool written) {
        answered = written;
        completed = true;
    });
    ASSERT_TRUE(waitUntil([&] { return completed; }));
    EXPECT_FALSE(answered);
}
