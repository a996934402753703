// The WebDAV client against answers a real server never sends, from the fixture server.
#include "Await.h"

#include "core/platform/Log.h"
#include "drives/DAVParser.h"
#include "drives/ORVXWebDavFileApi.h"
#include "drives/ORVXWebDavFileProvider.h"
#include "support/FixtureHttpServer.h"
#include "support/PeakMemory.h"

#include <QStringEncoder>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

// Callers pass whole response elements already joined. The d prefix is declared here on the root,
// so the fragments from response() are well formed only inside this wrapper.
QByteArray multistatus(const QByteArray& responses)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:multistatus xmlns:d=\"DAV:\">" + responses +
           "</d:multistatus>";
}

// Both arguments go in as they stand, without escaping: the href must already be percent-encoded,
// and an entity reference such as &c; reaches the parser as one.
QByteArray response(const QByteArray& href, const QByteArray& props)
{
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + props +
           "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

// The listed folder's own response, which servers put into a depth 1 answer. The client leaves it
// out of the listing, so an answer with nothing else gives an empty list.
const QByteArray folderItself = response("/dav/Movies/", "<d:resourcetype><d:collection/></d:resourcetype>");

// The responses of entries f<first> … f<end - 1> of the folder, each with `props`.
QByteArray entryResponses(int first, int end, const QByteArray& props = {})
{
    QByteArray responses;
    // The range is half open: 0 and 7 give the seven entries f0 to f6, and equal bounds give none.
    for (int i = first; i < end; ++i)
        responses += response("/dav/Movies/f" + QByteArray::number(i), props);
    return responses;
}

// f<first> … f<end - 1>.
QStringList entryNames(int first, int end)
{
    // Takes the same bounds as entryResponses, so one pair of numbers describes both the answer
    // and the names expected from it.
    QStringList names;
    for (int i = first; i < end; ++i)
        names.append(QStringLiteral("f%1").arg(i));
    return names;
}

// Keeps the order of the listing, so comparing the result with entryNames checks order and
// duplicates as well as the names.
QStringList namesOf(const QList<ORVXFile>& files)
{
    QStringList names;
    for (const ORVXFile& file : files)
        names.append(file.name);
    return names;
}

// How many whole responses the first `bytes` bytes of a body hold.
int wholeResponsesIn(const QByteArray& body, qint64 bytes)
{
    // An end tag cut in two at the limit is not counted. The folder's own response is, so a caller
    // that wants entries takes one off.
    return int(body.left(bytes).count("</d:response>"));
}

// An empty body is passed where the test fills in chunks afterwards, to control how the answer is
// split and timed.
FixtureHttpServer::Response xmlAnswer(const QByteArray& body, int status = 207)
{
    return FixtureHttpServer::Response::make(status, body, "application/xml; charset=utf-8");
}

class WebDavAnswers : public ::testing::Test
{
protected:
    // Makes a new client per call, so limits given to one do not reach the next. The base ends in
    // /dav/, which is why the folder /Movies is requested as /dav/Movies.
    std::shared_ptr<ORVXWebDavFileApi> client(DriveHttpLimits limits = {}) const
    {
        return std::make_shared<ORVXWebDavFileApi>(server.url("/dav/").toString(), "u", "p", limits);
    }

    // Registers the answer and asks for the folder once. An empty optional means that the listing
    // failed, while an empty list means a folder without entries.
    std::optional<QList<ORVXFile>> list(const FixtureHttpServer::Response& answer,
                                        DriveHttpLimits limits = {})
    {
        server.on("PROPFIND", "/dav/Movies", answer);
        return await(client(limits)->listFiles("/Movies"));
    }

    // GoogleTest builds a new fixture for each test, so answers, recorded requests and captured
    // log lines do not pass from one test to another.
    FixtureHttpServer server;
    log::CaptureSink log;
};

} // namespace

TEST_F(WebDavAnswers, RequestCarriesTheFixedPropfind)
{
    server.on("PROPFIND", "/dav/Movies", xmlAnswer(multistatus(folderItself)));
    const auto files = await(client()->listFiles("/Movies"));
    ASSERT_TRUE(files);
    // The optional holds a list, and the list is empty: the folder's own response was dropped and
    // the answer still counted as a success.
    EXPECT_TRUE(files->isEmpty());
    // Asserted rather than expected, because first() below needs a recorded request.
    ASSERT_EQ(server.requestsTo("/dav/Movies").size(), 1);
    const auto request = server.requestsTo("/dav/Movies").first();
    // The next check compares the body with the client's own constant and would follow any edit of
    // it. The fixed size makes a changed length show up here.
    EXPECT_EQ(request.body.size(), 243);
    EXPECT_EQ(request.body, ORVXWebDavFileApi::propfindBody);
    EXPECT_EQ(request.header("Depth"), "1");
    // dTpw is the Base64 form of u:p, the user and password that client() passes.
    EXPECT_EQ(request.header("Authorization"), "Basic dTpw");
    EXPECT_EQ(request.header("User-Agent"), "OrvaneX WebDAV Client");
    EXPECT_EQ(request.header("Accept"), "application/xml, text/xml");
    EXPECT_EQ(request.header("Content-Type"), "application/xml; charset=utf-8");

    // The provider adds the parent entry to an answer that holds only the folder itself.
    server.on("PROPFIND", "/dav/Movies", xmlAnswer(multistatus(folderItself)));
    // The address is given with a slash in front of its scheme. The request still has to reach the
    // server, as in the row of the address table that starts the same way.
    const auto provider = std::make_shared<ORVXWebDavFileProvider>(
        std::make_shared<WebDAV>("/" + server.url("/dav/").toString(), "u", "p"));
    const QList<ORVXFile> withParent = await(provider->listFiles("/Movies"));
    ASSERT_EQ(withParent.size(), 1);
    EXPECT_EQ(withParent[0].name, "..");
}

TEST_F(WebDavAnswers, ResponsesBecomeEntries)
{
    // Nine responses give six entries. The folder itself, the response without an href and the one
    // ending in .. are dropped; the others keep the order of the answer.
    const QByteArray body = multistatus(
        response("/dav/Movies/", "<d:resourcetype><d:collection/></d:resourcetype>") +
        "<d:response><d:propstat><d:prop><d:displayname>no "
        "href</d:displayname></d:prop></d:propstat></d:response>" +
        response("/dav/Movies/Sub%20Folder/", "<d:displayname></d:displayname><d:resourcetype><d:collection/>"
                                              "</d:resourcetype>") +
        response("/dav/Movies/a.mkv", "<d:displayname>Shown</d:displayname><d:getcontentlength>+12"
                                      "</d:getcontentlength><d:resourcetype/>") +
        response("/dav/Movies/letters.mkv", "<d:getcontentlength>abc</d:getcontentlength>") +
        response("/dav/Movies/huge.mkv", "<d:getcontentlength>99999999999999999999</d:getcontentlength>") +
        response("/dav/Movies/bad%zzescape", "") + response("/dav/Movies/..", "") +
        response("/dav/Movies/%E4%B8%AD.mkv", "<D:getcontentlength xmlns:D=\"DAV:\">7</D:getcontentlength>"));
    const auto files = list(xmlAnswer(body));
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 6);
    // An empty displayname falls back to the last part of the href, decoded. The id keeps the href
    // as sent, while the path is decoded, starts below /dav and loses its trailing slash.
    const ORVXFile& sub = files->at(0);
    EXPECT_EQ(sub.name, "Sub Folder");
    EXPECT_EQ(sub.id, "/dav/Movies/Sub%20Folder/");
    EXPECT_EQ(sub.path, "/Movies/Sub Folder");
    EXPECT_EQ(sub.type, ORVXFileType::Directory);
    // The displayname changes only the name shown. The path still comes from the href, or the file
    // could not be requested again.
    EXPECT_EQ(files->at(1).name, "Shown");
    EXPECT_EQ(files->at(1).path, "/Movies/a.mkv");
    // The length was sent as +12; the sign is accepted.
    EXPECT_EQ(files->at(1).size, 12);
    EXPECT_EQ(files->at(1).type, ORVXFileType::File);
    // A length that is no number gives 0, and so does the twenty-digit one, which is beyond a
    // 64-bit integer. The entry itself stays in the listing.
    EXPECT_EQ(files->at(2).size, 0);
    EXPECT_EQ(files->at(3).size, 0);
    // %zz is not a valid escape, so the name keeps these characters instead of losing the entry.
    EXPECT_EQ(files->at(4).name, "bad%zzescape");
    // %E4%B8%AD are the three UTF-8 bytes of this character. The length of 7 arrives under the
    // prefix D, bound to DAV: on the element itself, and counts all the same.
    EXPECT_EQ(files->at(5).name, "中.mkv");
    EXPECT_EQ(files->at(5).size, 7);
}

// Each answer that is no listing fails it, and says in which way: the page tells the viewer.
TEST_F(WebDavAnswers, AnswersThatAreNoListing)
{
    using Kind = DriveFailure::Kind;
    // The field failure is compared whole, kind and status together; logged is a piece of text
    // that has to appear somewhere in the captured log.
    struct Case
    {
        const char* name;
        FixtureHttpServer::Response answer;
        DriveFailure failure;
        const char* logged;
    };
    // The entities nest: a is 10 characters, b is ten of a, so 100, and c is eight of b, so 800.
    // The text is built by hand because the DOCTYPE must stand before the root element, which
    // multistatus() leaves no room for.
    const QByteArray entities =
        "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
        "<d:multistatus xmlns:d=\"DAV:\">" +
        response("/dav/Movies/", "") + response("/dav/Movies/&c;", "") + "</d:multistatus>";
    // An answer with a status of 207 or 204 can still fail, and the failure then carries that
    // status. The row with 500 holds a good listing, which must not be used; the dropped
    // connection has no status to carry.
    const QList<Case> cases = {
        {"malformed XML",
         xmlAnswer("<d:multistatus><d:response>"),
         {Kind::serverFailed, 207},
         "WebDAV XML parse error: "},
        {"HTML 401",
         FixtureHttpServer::Response::make(401, "<html><body>401</body></html>", "text/html"),
         {Kind::credentials, 401},
         "WebDAV listFiles error: HTTP status 401"},
        {"403",
         FixtureHttpServer::Response::make(403, "Forbidden", "text/plain"),
         {Kind::noAccess, 403},
         "WebDAV listFiles error: HTTP status 403"},
        {"500 with a listing",
         xmlAnswer(multistatus(folderItself + response("/dav/Movies/x", "")), 500),
         {Kind::serverFailed, 500},
         "WebDAV listFiles error: HTTP status 500"},
        {"503",
         FixtureHttpServer::Response::make(503, "busy", "text/plain"),
         {Kind::serverFailed, 503},
         "WebDAV listFiles error: HTTP status 503"},
        {"204",
         FixtureHttpServer::Response::make(204),
         {Kind::serverFailed, 204},
         "Failed to parse WebDAV XML response"},
        {"entities",
         xmlAnswer(entities),
         {Kind::serverFailed, 207},
         "document type declarations are not accepted"},
        {"dropped",
         FixtureHttpServer::Response::dropped(),
         {Kind::noAnswer},
         "WebDAV listFiles error: transfer failed"},
    };
    for (const Case& c : cases) {
        // Without this, a line logged for an earlier row could satisfy the check of a later one,
        // as several rows share the same beginning.
        log.clear();
        server.on("PROPFIND", "/dav/Movies", c.answer);
        // listFolder gives the kind of failure, while listFiles, checked below for the same
        // answer, reduces it to an empty optional.
        const DriveListing listing = await(client()->listFolder("/Movies"));
        EXPECT_EQ(listing.failure, c.failure) << c.name;
        EXPECT_TRUE(listing.files.isEmpty()) << c.name;
        EXPECT_FALSE(await(client()->listFiles("/Movies"))) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name << "\n" << log.entries().join('\n').toStdString();
    }

    // A stall past the limit is no answer.
    FixtureHttpServer::Response stalled = xmlAnswer({});
    stalled.chunks = {"<?xml version=\"1.0\"?>", "<d:multistatus/>"};
    // The pause is far longer than the idle limit of 300 ms set below, so the limit ends the wait
    // and not the next chunk.
    stalled.chunkDelay = 20s;
    server.on("PROPFIND", "/dav/Movies", stalled);
    const DriveListing late = await(client({.idle = 300ms})->listFolder("/Movies"));
    EXPECT_EQ(late.failure, DriveFailure{Kind::noAnswer});
}

TEST_F(WebDavAnswers, LongAndStalledAnswersEnd)
{
    // maxListing is not set here, so the 4096 bytes of maxBody are what bounds the listing. The
    // long transfer limit keeps it from ending the stalled answer before the idle limit does.
    DriveHttpLimits limits{.idle = 300ms, .transfer = 60s, .maxBody = 4096};
    // An answer longer than the bound is read up to it and ended there: its start is the
    // listing, cut short.
    server.on("PROPFIND", "/dav/Movies", xmlAnswer(multistatus(folderItself + QByteArray(8192, ' '))));
    // The padding comes after the folder's own response, so that response lies whole within the
    // first 4096 bytes. This is what makes the result a shortened listing and not a failure.
    const DriveListing cut = await(client(limits)->listFolder("/Movies"));
    EXPECT_FALSE(cut.failure);
    EXPECT_TRUE(cut.files.isEmpty());
    EXPECT_EQ(cut.extent, DriveListExtent::cutShort);
    EXPECT_TRUE(log.contains("in the first 4096 bytes of the answer"));

    FixtureHttpServer::Response stalled = xmlAnswer({});
    stalled.chunks = {"<?xml version=\"1.0\"?>", "<d:multistatus/>"};
    stalled.chunkDelay = 20s;
    EXPECT_FALSE(list(stalled, limits));

    // Now the two limits change roles. Twenty chunks 200 ms apart would take about 4 s, and no
    // pause comes near the 30 s idle limit, so the transfer limit of 500 ms has to end it.
    limits.idle = 30s;
    limits.transfer = 500ms;
    stalled.chunkDelay = 200ms;
    stalled.chunks = QList<QByteArray>(20, " ");
    EXPECT_FALSE(list(stalled, limits));
    // The message names the limit that was passed, which proves that the slow answer was not ended
    // for another reason.
    EXPECT_TRUE(log.contains("the transfer took longer than 500 ms"));
}

// A folder is listed in one answer: the listing keeps at most the cap of entries, each name once,
// from the first bytes of the answer up to its bound, and says when the folder holds more.
TEST_F(WebDavAnswers, AListingKeepsTheCapFromTheAnswersFirstBytesAndSaysWhenItIsCutShort)
{
    // Small values for both limits, so that a short answer can pass either one: plain entries
    // reach the cap of 50 first, wordy ones the bound of 65536 bytes.
    constexpr int cap = 50;
    constexpr qint64 bound = 64 * 1024;
    const DriveHttpLimits limits{.maxListing = bound, .maxEntries = cap};
    // Entries whose properties take 2 KiB each: the bound is passed after about 30 of them.
    const QByteArray wordy = "<d:getetag>" + QByteArray(2048, 'e') + "</d:getetag>";
    const QByteArray wordyBody = multistatus(folderItself + entryResponses(0, 100, wordy));
    // A wordy response is about 2200 bytes long, so some 29 fit into 65536 bytes. One of them is
    // the folder itself, hence the subtraction.
    const int wordyListed = wholeResponsesIn(wordyBody, bound) - 1;
    // These two checks keep the wordy cases meaningful: some entries must fit, but fewer than the
    // cap, or the cap would end the listing and the bound would go untested.
    ASSERT_GT(wordyListed, 0);
    ASSERT_LT(wordyListed, cap);
    // The same body as in the case with a declared length, cut every 5000 bytes. The cuts fall
    // inside entries, so the client has to join pieces before it can tell where an entry ends.
    FixtureHttpServer::Response wordyChunks = xmlAnswer({});
    for (qsizetype at = 0; at < wordyBody.size(); at += 5000)
        wordyChunks.chunks.append(wordyBody.mid(at, 5000));
    // Each case gives the names expected in order and whether the folder holds more. Exactly 50
    // entries are still whole; the 51st makes the listing cut short. A name repeated 500 times is
    // listed once, yet the extent says cut short.
    const struct
    {
        const char* name;
        FixtureHttpServer::Response answer;
        QStringList listed;
        DriveListExtent extent;
    } cases[] = {
        {"fewer than the cap", xmlAnswer(multistatus(folderItself + entryResponses(0, 7))), entryNames(0, 7),
         DriveListExtent::whole},
        {"exactly the cap", xmlAnswer(multistatus(folderItself + entryResponses(0, cap))), entryNames(0, cap),
         DriveListExtent::whole},
        {"one past the cap", xmlAnswer(multistatus(folderItself + entryResponses(0, cap + 1))),
         entryNames(0, cap), DriveListExtent::cutShort},
        {"far past the cap and the bound", xmlAnswer(multistatus(folderItself + entryResponses(0, 5000))),
         entryNames(0, cap), DriveListExtent::cutShort},
        // End tags spelled inside comments stop the parse early, never late, and in a comment.
        {"end tags in comments", xmlAnswer(multistatus([] {
             // Each response spells the end tag twice, once in a comment and once for real. A
             // count of end tags thus runs twice as fast as the entries, and the listing stops at
             // 25 instead of 50.
             QByteArray responses;
             // Starting at -1 gives an href without a name, which is the folder itself, so it
             // stands first here as in the other cases.
             for (int i = -1; i < 100; ++i)
                 responses += "<d:response><d:href>/dav/Movies/" +
                              (i < 0 ? QByteArray() : "f" + QByteArray::number(i)) +
                              "</d:href><!-- </d:response> --></d:response>";
             return responses;
         }())),
         entryNames(0, cap / 2), DriveListExtent::cutShort},
        {"one name over and over",
         xmlAnswer(multistatus(folderItself + QByteArray(response("/dav/Movies/f0", "")).repeated(500))),
         entryNames(0, 1), DriveListExtent::cutShort},
        {"wordy entries past the bound, its length declared", xmlAnswer(wordyBody),
         entryNames(0, wordyListed), DriveListExtent::cutShort},
        {"wordy entries past the bound, no length", wordyChunks, entryNames(0, wordyListed),
         DriveListExtent::cutShort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the count of the previous case, so that the single request expected below is this
        // case's own: a shortened answer must not be asked for again.
        server.clearRequests();
        server.on("PROPFIND", "/dav/Movies", c.answer);
        const DriveListing listing = await(client(limits)->listFolder("/Movies"));
        // Reaching the cap or the bound is not a failure as long as whole entries were read.
        ASSERT_FALSE(listing.failure);
        EXPECT_EQ(namesOf(listing.files), c.listed);
        EXPECT_EQ(listing.extent, c.extent);
        EXPECT_EQ(server.requestCount(), 1);
    }

    // The provider hands the extent on to the drive page.
    server.on("PROPFIND", "/dav/Movies", xmlAnswer(multistatus(folderItself + entryResponses(0, cap + 1))));
    const auto provider = std::make_shared<ORVXWebDavFileProvider>(
        std::make_shared<WebDAV>(server.url("/dav/").toString(), "u", "p"), limits);
    const DriveListing shown = await(provider->listFolder("/Movies"));
    // The cap counts the entries from the server. The provider adds its parent entry on top, so 50
    // becomes 51.
    EXPECT_EQ(shown.files.size(), cap + 1) << "the entries behind the way back";
    EXPECT_EQ(shown.extent, DriveListExtent::cutShort);

    // Bytes up to the bound that hold no whole entry list nothing: the answer is too large.
    server.on("PROPFIND", "/dav/Movies",
              xmlAnswer(multistatus(
                  response("/dav/Movies/", "<d:getetag>" + QByteArray(bound, 'e') + "</d:getetag>") +
                  entryResponses(0, 3))));
    // The folder's own property alone is as long as the bound, so its end tag lies beyond it and
    // the three entries after it are not reached.
    const DriveListing tooLarge = await(client(limits)->listFolder("/Movies"));
    EXPECT_EQ(tooLarge.failure, DriveFailure{DriveFailure::Kind::tooLarge});
    EXPECT_TRUE(tooLarge.files.isEmpty());
}

// The answer that once cost over a gigabyte: 120 MiB of entries, two million of them, sent as
// fast as the client takes them. The listing reads the answer's first bytes up to its bound and parses only
// as far as the cap of entries.
TEST_F(WebDavAnswers, AnAnswerOfMillionsOfEntriesCostsTheCapAndTheBound)
{
    // The default limits are used on purpose, as this test measures what a listing costs with
    // them.
    const DriveHttpLimits limits;
    // More different names than the cap, so the listing can fill up before the repeated name
    // begins.
    const int distinct = int(maxListedEntries) + 10'000;
    QByteArray start =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:multistatus xmlns:d=\"DAV:\">" + folderItself;
    for (int i = 0; i < distinct; ++i)
        start += "<d:response><d:href>/dav/Movies/f" + QByteArray::number(i) + "</d:href></d:response>";
    // The rest repeats one piece: the fixture server holds it once however often it is sent.
    const QByteArray piece =
        QByteArray("<d:response><d:href>/dav/Movies/again</d:href></d:response>").repeated(1000);
    FixtureHttpServer::Response answer = xmlAnswer({});
    answer.chunks = {start};
    // One response in the piece is 59 bytes, so a piece is 59,000 bytes and about 2,100 of them
    // make up the 120 MiB. The size is counted in 64 bits.
    for (qint64 size = start.size(); size < qint64(120) * 1024 * 1024; size += piece.size())
        answer.chunks.append(piece);
    answer.chunks.append("</d:multistatus>");
    server.on("PROPFIND", "/dav/Movies", answer);

    // Created after the answer has been built, so that the memory spent on building it is not part
    // of the growth.
    const PeakGrowth peak;
    const DriveListing listing = await(client(limits)->listFolder("/Movies"), std::chrono::seconds(60));
    ASSERT_FALSE(listing.failure);
    // Compares names and order, not just the count: the repeated name must not take the place of
    // one of the first entries.
    EXPECT_EQ(namesOf(listing.files), entryNames(0, int(maxListedEntries)));
    EXPECT_EQ(listing.extent, DriveListExtent::cutShort);
    // The allowance is derived from the bound in use, so it moves along when the default limit
    // changes.
    EXPECT_LT(peak.bytes(), answerPeakAllowed(limits.listingBound()));
    std::printf("peak growth: %lld bytes\n", static_cast<long long>(peak.bytes()));
}

TEST_F(WebDavAnswers, StrmInTheCharsetItsAnswerNames)
{
    const QString target = "http://127.0.0.1:9/电影.mp4";
    // Whether Qt knows GBK depends on how it was built, so this is checked before the encoder is
    // used.
    QStringEncoder gbk("GBK");
    ASSERT_TRUE(gbk.isValid()) << "this Qt has no GBK codec";
    // The first Chinese character becomes the bytes B5 E7. B5 cannot begin a UTF-8 character, so
    // the text is not taken for UTF-8 and the charset label decides.
    const QByteArray encoded = gbk.encode(target);
    server.on("GET", "/dav/m.strm",
              FixtureHttpServer::Response::make(200, encoded, "text/plain; charset=GBK"));
    server.on("GET", "/dav/latin.strm", FixtureHttpServer::Response::make(200, encoded, "text/plain"));
    const auto api = client();
    // For a .strm file the link is the address written inside it, not the address of the file on
    // the share.
    EXPECT_EQ(await(api->link(ORVXFile{.path = "/m.strm"})), target);
    // Read as ISO-8859-1 the same bytes name another address, still one network stream.
    EXPECT_EQ(await(api->link(ORVXFile{.path = "/latin.strm"})), QString::fromLatin1(encoded));
    EXPECT_EQ(server.requestsTo("/dav/m.strm").first().header("Authorization"), "Basic dTpw");
}

TEST_F(WebDavAnswers, StrmWhoseBytesAreUtf8IsReadAsUtf8UnderASingleByteLabel)
{
    // Cyrillic and Chinese together fit into no single-byte charset, so the right text can only
    // come from reading the bytes as UTF-8, against the label or without one.
    const QString target = "http://127.0.0.1:9/хлеб_电影.mp4";
    // In ISO-8859-1 the accented letter is the single byte E9. UTF-8 would need a continuation
    // byte after it, but a dot follows, so these bytes are not valid UTF-8.
    const QString latin = "http://127.0.0.1:9/caf\u00e9.mp4";
    server.on("GET", "/dav/none.strm", FixtureHttpServer::Response::make(200, target.toUtf8(), "text/plain"));
    server.on("GET", "/dav/cyrillic.strm",
              FixtureHttpServer::Response::make(200, target.toUtf8(), "text/plain; charset=ISO-8859-5"));
    server.on("GET", "/dav/latin.strm",
              FixtureHttpServer::Response::make(200, latin.toLatin1(), "text/plain"));
    const auto api = client();
    EXPECT_EQ(await(api->link(ORVXFile{.path = "/none.strm"})), target);
    EXPECT_EQ(await(api->link(ORVXFile{.path = "/cyrillic.strm"})), target);
    // Bytes that are not UTF-8 are still read as the label (or its absence) says.
    EXPECT_EQ(await(api->link(ORVXFile{.path = "/latin.strm"})), latin);
}

TEST_F(WebDavAnswers, LineBreakInCredentialsSendsNothing)
{
    // The password holds a carriage return and a line feed, which must not get into a request
    // header.
    const auto api =
        std::make_shared<ORVXWebDavFileApi>(server.url("/dav").toString(), "u", "p\r\nX-Evil: 1");
    EXPECT_FALSE(await(api->listFiles("/")));
    EXPECT_FALSE(await(api->testConnection()));
    // The .strm file is not read, so the link falls back to the plain address of the file itself.
    EXPECT_EQ(await(api->link(ORVXFile{.path = "/a.strm"})), server.url("/dav/a.strm").toString());
    // Covers the three calls above together: listing, connection test and link all stop before a
    // request goes out.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(WebDavAddresses, ServerAddressAndPathMakeTheRequestAddress)
{
    // An empty url means that the client must refuse to make an address from the pair.
    struct Case
    {
        const char* server;
        const char* path;
        std::optional<QString> url;
    };
    // Slashes around the server address are dropped and one is put before the path. The path is
    // plain text, not yet encoded: # becomes %23, ? becomes %3F and a bare % becomes %25. Schemes
    // other than HTTP and an empty server give no address.
    const QList<Case> cases = {
        {"http://h:1/dav", "/a", "http://h:1/dav/a"},
        {"http://h:1/dav/", "/a", "http://h:1/dav/a"},
        {"/http://h:1/dav//", "a", "http://h:1/dav/a"},
        {"HTTP://h:1", "/My Films/a#1?.mkv", "http://h:1/My%20Films/a%231%3F.mkv"},
        {"http://h:1", "/100%/x", "http://h:1/100%25/x"},
        {"ftp://h:1", "/a", std::nullopt},
        {"file:///etc", "/passwd", std::nullopt},
        {"", "/a", std::nullopt},
    };
    for (const Case& c : cases) {
        const ORVXWebDavFileApi api(c.server, "", "");
        const std::optional<QUrl> url = api.requestUrl(c.path);
        // Compared fully encoded, because the default text form of QUrl decodes some characters
        // and would hide whether a space was escaped.
        EXPECT_EQ(url ? std::optional<QString>(url->toString(QUrl::FullyEncoded)) : std::nullopt, c.url)
            << c.server << " " << c.path;
    }
}
