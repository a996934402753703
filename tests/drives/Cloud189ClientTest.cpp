// The 189 cloud client against a local server that plays the service's web host and login
// host, with an RSA key pair the openssl command makes for each test.

#include "Await.h"

#include "core/platform/Log.h"
#include "drives/ORVX189DriveApi.h"
#include "drives/ORVX189DriveFileProvider.h"
#include "support/ClosedPort.h"
#include "support/FixtureHttpServer.h"
#include "support/ThreadsafeDeathTests.h"
#include "support/UnopenableLibrary.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// The address and password carry an @, a space, a plus sign, an ampersand and a letter outside
// ASCII, so a mistake in text encoding or form escaping changes what comes back after decryption.
// The tokens and cookie values are distinctive strings that a search of the log can find.
const QString cloudUser = QStringLiteral("viewer@189.example");
const QString cloudPassword = QStringLiteral("pa ss+wörd&1");
const QByteArray cloudLoginToken = "LT-secret-1a2b";
const QByteArray cloudRequestId = "reqid-secret-3c4d";
const QByteArray cloudWebCookie = "web-cookie-secret";
const QByteArray cloudLoginCookie = "login-cookie-secret";
constexpr const char* cloudLoginPagePath = "/api/logbox/separate/web/index.html";
constexpr const char* cloudConfigPath = "/api/logbox/oauth2/appConf.do";
constexpr const char* cloudEncryptPath = "/api/logbox/config/encryptConf.do";
constexpr const char* cloudSubmitPath = "/api/logbox/oauth2/loginSubmit.do";

// An RSA key pair made by the openssl command; the private half stays in the folder.
class CloudKeyPair
{
public:
    // The private key has to be written first, since both public forms are derived from its file.
    // folder_ is ready by then although it is declared last, because members are initialised
    // before the constructor body.
    CloudKeyPair()
    {
        run({"genrsa", "-out", key(), "2048"});
        // This is the SubjectPublicKeyInfo layout, where the RSA key is wrapped together with an
        // algorithm identifier.
        spki = QString::fromLatin1(run({"pkey", "-in", key(), "-pubout", "-outform", "DER"}).toBase64());
        // This is the bare PKCS#1 layout of the same key, without the algorithm wrapper, so text
        // encrypted under either one decrypts with the same private file.
        pkcs1 = QString::fromLatin1(
            run({"rsa", "-in", key(), "-RSAPublicKey_out", "-outform", "DER"}).toBase64());
    }

    // The text under an encrypted form value (prefix removed), or nothing.
    QString decrypt(const QString& hex) const
    {
        // Each call overwrites the same file, as WriteOnly truncates what an earlier call left.
        const QString cipher = folder_.filePath("cipher.bin");
        QFile file(cipher);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(QByteArray::fromHex(hex.toLatin1()));
        // Closing flushes the bytes to disk, so that the openssl process started next reads the
        // whole cipher text.
        file.close();
        // With no padding option, pkeyutl expects PKCS#1 v1.5 padding, so the text comes back only
        // when the client padded it that way.
        return QString::fromUtf8(run({"pkeyutl", "-decrypt", "-inkey", key(), "-in", cipher}));
    }

    // Base64 of the DER bytes, as the service hands them out.
    QString spki;
    QString pkcs1;

private:
    QString key() const { return folder_.filePath("key.pem"); }

    // Waits for one openssl command and returns its standard output as raw bytes, which may be
    // binary DER. The checks are EXPECT because a fatal ASSERT cannot be used in a function that
    // returns a value; after a failure the caller still gets whatever output there was.
    QByteArray run(const QStringList& arguments) const
    {
        QProcess openssl;
        openssl.start("openssl", arguments);
        EXPECT_TRUE(openssl.waitForFinished(60'000)) << arguments.join(' ').toStdString();
        EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
        return openssl.readAllStandardOutput();
    }

    // The folder and the keys in it are deleted with this object.
    QTemporaryDir folder_;
};

// Decodes a form body into names and values for comparison. QUrlQuery resolves percent escapes but
// leaves a plus sign as it is, so a space has to be posted as %20 to compare equal.
QMap<QString, QString> cloudFormOf(const QByteArray& body)
{
    QMap<QString, QString> form;
    // A name that occurs twice keeps its last value, so the size of the map counts distinct names.
    for (const auto& [key, value] : QUrlQuery(QString::fromLatin1(body)).queryItems(QUrl::FullyDecoded))
        form.insert(key, value);
    return form;
}

HttpResponse cloudRedirect(const QByteArray& location)
{
    return HttpResponse::make(302).withHeader("Location", location);
}

class Cloud189Client : public ::testing::Test
{
protected:
    // The pair is made by the first call and then shared for the life of the process, because
    // generating a 2048-bit key is slow. A test that doesn't call this needs no openssl command.
    static CloudKeyPair& keys()
    {
        static CloudKeyPair pair;
        return pair;
    }

    // Both hosts of the service are played by the one server, so its request list holds the whole
    // sign-in in one place.
    ORVX189Endpoints endpoints()
    {
        ORVX189Endpoints endpoints;
        endpoints.web = server.url("/");
        endpoints.login = server.url("/");
        // The fixture server speaks plain HTTP. Without this permission the client sends it
        // nothing, as RequestsGoOnlyToAcceptedHosts shows.
        endpoints.allowPlainHttpOnLoopback = true;
        return endpoints;
    }

    std::shared_ptr<ORVX189DriveApi> client() { return std::make_shared<ORVX189DriveApi>(endpoints()); }

    // Scheme, host and port without the closing slash, so that a path starting with a slash can be
    // appended directly.
    QByteArray origin() const { return server.url("/").adjusted(QUrl::RemovePath).toString().toUtf8(); }

    // The service's web login: a login page reached through two redirects, then the three
    // posts, each answering as given.
    void serveLogin(QByteArray configAnswer, QByteArray encryptAnswer)
    {
        // The first hop sets a cookie that the client must keep through the later redirects and
        // send with the three posts.
        server.on("GET", "/api/portal/loginUrl.action",
                  cloudRedirect("/unifyAccountLogin.do?appId=cloud")
                      .withHeader("Set-Cookie", "JSESSIONID=" + cloudWebCookie + "; Path=/"));
        // The lt and reqId values appear in the address of this second redirect, and the posts
        // have to repeat them as headers.
        server.on("GET", "/unifyAccountLogin.do",
                  cloudRedirect(QByteArray(cloudLoginPagePath) + "?appId=cloud&lt=" + cloudLoginToken +
                                "&reqId=" + cloudRequestId));
        // The page itself sets the second cookie, so the client holds both only if it collects
        // cookies at each stage of the chain.
        server.on("GET", cloudLoginPagePath,
                  HttpResponse::make(200, "<html>login</html>", "text/html")
                      .withHeader("Set-Cookie", "LT=" + cloudLoginCookie + "; Path=/"));
        server.on("POST", cloudConfigPath, HttpResponse::json(std::move(configAnswer)));
        server.on("POST", cloudEncryptPath, HttpResponse::json(std::move(encryptAnswer)));
        server.on("POST", cloudSubmitPath, HttpResponse::json(R"({"result":0,"msg":"ok","data":"welcome"})"));
    }

    // The values here reappear in the submitted form, some in another shape: the number 10020
    // becomes the text "10020" and false becomes "0".
    static QByteArray configAnswer()
    {
        return R"({"data":{"accountType":"02","isOauth2":false,"mailSuffix":"@189.cn",)"
               R"("returnUrl":"https://return.example/cb?a=1","paramId":"PARAM7","clientType":10020},"msg":"ok"})";
    }

    // The key goes into the JSON unescaped, which works for Base64 and for the broken keys used
    // below. The "pre" value is the prefix expected in front of each encrypted credential.
    static QByteArray encryptAnswer(const QString& key)
    {
        return R"({"result":0,"data":{"upRsaKey":"x","pre":"{NRP}","pubKey":")" + key.toLatin1() + R"("}})";
    }

    // GET requests are left out, so the result shows how far a sign-in got through its three
    // posts, in the order of the server's list.
    QStringList postedPaths() const
    {
        QStringList paths;
        for (const HttpRequest& request : server.requests()) {
            if (request.method == "POST")
                paths.append(QString::fromLatin1(request.path));
        }
        return paths;
    }

    // Nothing that grants access reached the log.
    void expectNothingSecretLogged(const QStringList& more = {}) const
    {
        // The entries are joined into one text, so a single search per value covers the whole log.
        // Callers may pass just the common part of several values in the extra list.
        const QString logged = log.entries().join('\n');
        for (const QString& secret : QStringList{cloudLoginToken, cloudRequestId, cloudWebCookie,
                                                 cloudLoginCookie, cloudUser, cloudPassword} +
                                         more)
            EXPECT_FALSE(logged.contains(secret)) << secret.toStdString();
    }

    // GoogleTest builds a new fixture for each test, so requests and log entries don't carry over
    // between tests, though they do between the cases of a loop within one test.
    FixtureHttpServer server;
    log::CaptureSink log;
};

// Follows one complete sign-in: the redirects to the login page, the configuration, the encryption
// key and the submitted form. It then checks the requests as the server saw them.
TEST_F(Cloud189Client, SignInPostsTheEncryptedCredentialsWithTheSessionsCookies)
{
    serveLogin(configAnswer(), encryptAnswer(keys().spki));
    const auto api = client();
    const ORVX189SignIn signedIn = await(api->signIn(cloudUser, cloudPassword));
    ASSERT_TRUE(signedIn.answer);
    EXPECT_FALSE(signedIn.alreadySignedIn);
    EXPECT_EQ(signedIn.answer->data, "welcome");

    const auto first = server.requestsTo("/api/portal/loginUrl.action");
    ASSERT_EQ(first.size(), 1);
    // The first request tells the service where to send the browser after login, which is the main
    // page on the web host itself.
    EXPECT_EQ(first[0].urlQuery().queryItemValue("redirectURL", QUrl::FullyDecoded),
              QString::fromUtf8(origin() + "/main.action"));
    // Comparing the whole list checks the order and also that no post was repeated.
    EXPECT_EQ(postedPaths(), (QStringList{cloudConfigPath, cloudEncryptPath, cloudSubmitPath}));

    // This is the address after both redirects. The posts must name it as their referer, not the
    // address the client asked for first.
    const QByteArray loginPage =
        origin() + cloudLoginPagePath + "?appId=cloud&lt=" + cloudLoginToken + "&reqId=" + cloudRequestId;
    for (const char* path : {cloudConfigPath, cloudEncryptPath, cloudSubmitPath}) {
        // value(0) gives an empty request when the post is missing, so the checks below fail with
        // the path in their message instead of indexing past the end.
        const HttpRequest post = server.requestsTo(path).value(0);
        EXPECT_EQ(post.header("lt"), cloudLoginToken) << path;
        EXPECT_EQ(post.header("reqId"), cloudRequestId) << path;
        EXPECT_EQ(post.header("referer"), loginPage) << path;
        EXPECT_EQ(post.header("origin"), origin()) << path;
        EXPECT_EQ(post.header("Content-Type"), "application/x-www-form-urlencoded; charset=UTF-8") << path;
        EXPECT_EQ(post.header("User-Agent"), ORVX189DriveApi::userAgent) << path;
        // The comparison above uses the client's own constant and would follow a change to it. The
        // fixed length makes an accidental edit of that text show.
        EXPECT_EQ(post.header("User-Agent").size(), 131);
        const QByteArray cookies = post.header("Cookie");
        EXPECT_TRUE(cookies.contains("JSESSIONID=" + cloudWebCookie)) << path << ' ' << cookies.toStdString();
        EXPECT_TRUE(cookies.contains("LT=" + cloudLoginCookie)) << path << ' ' << cookies.toStdString();
    }
    EXPECT_EQ(cloudFormOf(server.requestsTo(cloudConfigPath)[0].body),
              (QMap<QString, QString>{{"version", "2.0"}, {"appKey", "cloud"}}));
    EXPECT_EQ(cloudFormOf(server.requestsTo(cloudEncryptPath)[0].body),
              (QMap<QString, QString>{{"appId", "cloud"}}));

    const QMap<QString, QString> form = cloudFormOf(server.requestsTo(cloudSubmitPath)[0].body);
    // The checks below look at a few of the fields. The count catches one that was added or
    // dropped among the rest.
    EXPECT_EQ(form.size(), 18);
    EXPECT_EQ(form["clientType"], "10020");
    EXPECT_EQ(form["isOauth2"], "0");
    EXPECT_EQ(form["returnUrl"], "https://return.example/cb?a=1");
    EXPECT_EQ(form["paramId"], "PARAM7");
    // The five characters of the prefix are cut off with mid(5) below, so the test stops here if
    // they are missing.
    ASSERT_TRUE(form["userName"].startsWith("{NRP}"));
    ASSERT_TRUE(form["epd"].startsWith("{NRP}"));
    // 256 cipher bytes of a 2048-bit key, in lower-case hex.
    EXPECT_EQ(form["userName"].size(), 5 + 512);
    // The text equals its own lower-case form only when no upper-case hex digit is in it.
    EXPECT_EQ(form["epd"].mid(5), form["epd"].mid(5).toLower());
    // PKCS#1 v1.5 encryption adds random padding, so the same text gives different bytes each
    // time. Decrypting is the way to compare.
    EXPECT_EQ(keys().decrypt(form["userName"].mid(5)), cloudUser);
    EXPECT_EQ(keys().decrypt(form["epd"].mid(5)), cloudPassword);

    EXPECT_TRUE(log.contains("the sign-in answer arrived and decoded"));
    // The encrypted credentials and the data of the final answer are also kept out of the log, not
    // just the plain values.
    expectNothingSecretLogged({form["userName"].mid(5), form["epd"].mid(5), "welcome"});
}

// A session that is already signed in is redirected to the main page instead of the login page.
// The client must take that as success although there is no answer to return, and must post
// nothing.
TEST_F(Cloud189Client, ASignedInSessionEndsAtTheMainPage)
{
    server.on("GET", "/api/portal/loginUrl.action", cloudRedirect("/web/main"));
    server.on("GET", "/web/main", HttpResponse::make(200, "<html>home</html>", "text/html"));
    const auto api = client();
    const ORVX189SignIn signedIn = await(api->signIn(cloudUser, cloudPassword));
    EXPECT_TRUE(signedIn.alreadySignedIn);
    EXPECT_TRUE(signedIn.succeeded());
    EXPECT_FALSE(signedIn.answer);
    // auth yields nothing here because it has no login answer to pass on, so an empty result from
    // it doesn't by itself mean that the sign-in failed.
    EXPECT_FALSE(await(api->auth(cloudUser, cloudPassword)));
    EXPECT_TRUE(postedPaths().isEmpty());
    // This path is ordinary, so it must not leave a failure message in the log.
    EXPECT_TRUE(log.entries().isEmpty()) << log.entries().join('\n').toStdString();
}

TEST_F(Cloud189Client, AFailedLoginPageStillAsksForTheConfigurationWithEmptyValues)
{
    serveLogin(configAnswer(), encryptAnswer(keys().spki));
    ORVX189Endpoints unreachableWeb = endpoints();
    // Just the web host is out of reach. The login host still answers, so the sign-in can go on to
    // its posts and end with an answer.
    unreachableWeb.web = QUrl(closedPortAddress());
    const auto api = std::make_shared<ORVX189DriveApi>(unreachableWeb);
    const ORVX189SignIn signedIn = await(api->signIn(cloudUser, cloudPassword));
    EXPECT_TRUE(signedIn.answer);
    const HttpRequest config = server.requestsTo(cloudConfigPath).value(0);
    // Qt sends no header whose value is empty.
    EXPECT_EQ(config.header("lt"), "");
    EXPECT_EQ(config.header("reqId"), "");
    EXPECT_EQ(config.header("referer"), "");
    // In the full sign-in appKey is "cloud", the appId in the login page's address. With no page
    // reached there is no such address, and the field is posted empty rather than left out.
    EXPECT_EQ(cloudFormOf(config.body), (QMap<QString, QString>{{"version", "2.0"}, {"appKey", ""}}));
}

TEST_F(Cloud189Client, ASignInStopsAtTheFirstAnswerItCannotUse)
{
    struct Case
    {
        const char* name;
        QByteArray config;
        QByteArray encrypt;
        // The posts expected before the sign-in stops, which shows the step that refused its
        // answer.
        QStringList posted;
        // Texts that must appear in the log. An empty list checks nothing about messages.
        QStringList logged;
        // The encrypted credentials as posted, when the sign-in form went out.
        std::optional<QString> credentials;
    };
    // The first four cases end before the form is submitted. The last two reach it, because a key
    // that cannot be used doesn't stop the sign-in: the credentials are then posted as the bare
    // prefix. "MIIB IjAN" fails as Base64 because of its space, while "AAAA" decodes to three
    // bytes and fails later, when a key is read from them, hence its additional message.
    const Case cases[] = {
        {"a configuration that is not JSON",
         "<html>busy</html>",
         encryptAnswer(keys().spki),
         {cloudConfigPath},
         {"failed parse config"},
         std::nullopt},
        {"a configuration without a member",
         R"({"data":{"accountType":"02"}})",
         encryptAnswer(keys().spki),
         {cloudConfigPath},
         {"failed parse config"},
         std::nullopt},
        {"an encryption answer that is not JSON",
         configAnswer(),
         "",
         {cloudConfigPath, cloudEncryptPath},
         {"failed parse encrypt"},
         std::nullopt},
        {"an encryption answer without data",
         configAnswer(),
         R"({"data":null,"msg":"no"})",
         {cloudConfigPath, cloudEncryptPath},
         {},
         std::nullopt},
        {"a key that is not Base64",
         configAnswer(),
         encryptAnswer("MIIB IjAN"),
         {cloudConfigPath, cloudEncryptPath, cloudSubmitPath},
         {"Failed to add public key"},
         QStringLiteral("{NRP}")},
        {"a key that is no key",
         configAnswer(),
         encryptAnswer("AAAA"),
         {cloudConfigPath, cloudEncryptPath, cloudSubmitPath},
         {"Error creating public key: ", "Failed to add public key"},
         QStringLiteral("{NRP}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server and the log are shared by the cases. Without clearing both, the posts and
        // messages of an earlier case would count for this one.
        server.clearRequests();
        log.clear();
        serveLogin(c.config, c.encrypt);
        // A new client for each case starts without the cookies of the one before.
        const auto api = client();
        const ORVX189SignIn signedIn = await(api->signIn(cloudUser, cloudPassword));
        // Success means that the submit step was answered, not that the credentials were right.
        // The server here accepts a form holding bare prefixes, so the two cases with an unusable
        // key count as succeeded.
        EXPECT_EQ(signedIn.succeeded(), c.credentials.has_value());
        EXPECT_EQ(postedPaths(), c.posted);
        for (const QString& line : c.logged)
            EXPECT_TRUE(log.contains(line)) << log.entries().join('\n').toStdString();
        if (c.credentials) {
            const QMap<QString, QString> form = cloudFormOf(server.requestsTo(cloudSubmitPath).value(0).body);
            EXPECT_EQ(form["userName"], *c.credentials);
            EXPECT_EQ(form["epd"], *c.credentials);
            // Each credential says once that it could not be encrypted.
            EXPECT_EQ(log.entries().filter("Failed to add public key").size(), 2);
        }
        expectNothingSecretLogged();
    }
}

// A key may come in either DER layout as plain Base64, or wrapped as PEM with its header and
// footer. Bare Base64 is read strictly, so stray whitespace or a missing end gives an empty
// result.
TEST_F(Cloud189Client, KeysAreTakenInEitherLayoutAndStrictly)
{
    const auto api = client();
    for (const QString& key : {keys().spki, keys().pkcs1}) {
        const QString cipher = api->encrypt(QStringLiteral("密码 secret"), key);
        // A 2048-bit key gives 256 cipher bytes whatever the length of the text, which is 512 hex
        // digits.
        EXPECT_EQ(cipher.size(), 512);
        // The text outside ASCII comes back whole only if it was encrypted as UTF-8, which is how
        // decrypt reads it.
        EXPECT_EQ(keys().decrypt(cipher), QStringLiteral("密码 secret"));
    }
    // Line breaks are allowed between the PEM markers, so the same split after 64 characters that
    // is refused in a bare key below is accepted here.
    const QString wrapped = QStringLiteral("-----BEGIN PUBLIC KEY-----\n%1\n-----END PUBLIC KEY-----")
                                .arg(keys().spki.left(64) + '\n' + keys().spki.mid(64));
    EXPECT_TRUE(api->publicKey(wrapped));
    // The first two add a line break or a leading space. The third drops the last four characters,
    // which leaves valid Base64 but a DER structure shorter than the lengths it declares.
    for (const QString& broken : {keys().spki.left(64) + "\r\n" + keys().spki.mid(64), " " + keys().spki,
                                  keys().spki.left(keys().spki.size() - 4)}) {
        // Each key must produce its own message, so the one from the previous key is removed
        // first.
        log.clear();
        EXPECT_EQ(api->encrypt("x", broken), QString());
        EXPECT_TRUE(log.contains("Failed to add public key"));
    }
    // More than a 2048-bit key can carry with its padding.
    log.clear();
    // The padding takes at least 11 of the 256 bytes, which leaves 245 for the text, so 300 bytes
    // cannot fit.
    EXPECT_FALSE(api->rsaEncrypt(QByteArray(300, 'x'), keys().spki));
    EXPECT_TRUE(log.contains("Failed to encrypt data: "));
}

// A fixed 1024-bit public key: the runs below may have no openssl command to make one.
const QString fixedPublicKey = QStringLiteral("MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQCk6EANTQrr+9CyyCVAY/"
                                              "9tHBAluyrG5Ykmsdq048FkhW9v3GEygY4KMuSrGtxb34OMnhCyh"
                                              "VI12tzLSftXnfNyXZeC52GchSwwfaqXfCqmndHzrWd2ichGDCR7844ATJSKMfP"
                                              "hkdN93XG27eXhhD3lckGePL96khObIxwv5LZuuQIDAQAB");

// The key library is opened by the first key read, not when the program starts. A process
// cannot take the library out again, so the checks run where nothing has opened it yet.
TEST_F(Cloud189Client, TheKeyLibraryOpensWithTheFirstKey)
{
    inANewRun([this] {
        // This has to hold before the client is made. If the library were already mapped, finding
        // it mapped at the end would say nothing about the key having opened it.
        ASSERT_FALSE(libraryIsMapped("libcrypto.so"));
        // A 1024-bit key gives 128 cipher bytes, or 256 hex digits, which shows that the library
        // was really used and not just opened.
        EXPECT_EQ(client()->encrypt(QStringLiteral("x"), fixedPublicKey).size(), 256);
        EXPECT_TRUE(libraryIsMapped("libcrypto.so"));
    });
}

// A key library that cannot be opened reads no key, as a key it cannot read: the sign-in's
// usual failure, never a crash.
TEST_F(Cloud189Client, AKeyLibraryThatCannotBeOpenedReadsNoKey)
{
    // Declared before the new run so that the library is already unopenable when that run starts,
    // and stays so until it ends.
    const UnopenableLibrary unopenable("libcrypto.so.3");

    inANewRun([this] {
        const auto api = client();
        EXPECT_FALSE(api->publicKey(fixedPublicKey));
        EXPECT_EQ(api->encrypt(QStringLiteral("x"), fixedPublicKey), QString());
        // With no library there is no error text to fetch from it, so the message falls back to
        // "unknown error".
        EXPECT_TRUE(log.contains("Error creating public key: unknown error"))
            << log.entries().join('\n').toStdString();
        EXPECT_TRUE(log.contains("Failed to add public key"));
        EXPECT_FALSE(libraryIsMapped("libcrypto.so"));
    });
}

// Signs in once and then uses the same client for listings, play addresses and file information,
// checking the requests and how each kind of answer is turned into a result.
TEST_F(Cloud189Client, ListingsAndAddressesUseTheSessionsCookies)
{
    serveLogin(configAnswer(), encryptAnswer(keys().spki));
    server.on(
        "GET", "/api/open/file/listFiles.action",
        HttpResponse::json(R"({"res_code":0,"fileListAO":{"count":2,"fileList":[{"id":31,"name":"a.mkv",)"
                           R"("size":7}],"folderList":[{"id":32,"name":"Movies"}]}})"));
    const auto api = client();
    ASSERT_TRUE(await(api->signIn(cloudUser, cloudPassword)).answer);

    // The identifier -11 stands for the top folder; the provider asks for it when it lists "/".
    const auto listing = await(api->listFiles(-11));
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->fileListAO.folderList.value(0).name, "Movies");
    const HttpRequest list = server.requestsTo("/api/open/file/listFiles.action").value(0);
    // The query is compared as raw text, so the order of its parameters and the fixed noCache
    // number are part of what must not change.
    EXPECT_EQ(list.query, "noCache=0.9764056784249009&pageSize=60&pageNum=1&mediaType=0&folderId=-11"
                          "&iconOption=5&orderBy=lastOpTime&descending=true");
    EXPECT_EQ(list.header("Accept"), "application/json;charset=UTF-8");
    EXPECT_EQ(list.header("User-Agent"), ORVX189DriveApi::userAgent);
    EXPECT_TRUE(list.header("Cookie").contains("JSESSIONID=" + cloudWebCookie));

    // An answer with res_code 0 but no fileListAO is no listing, so the client gives nothing
    // rather than an empty folder.
    server.on("GET", "/api/open/file/listFiles.action", HttpResponse::json(R"({"res_code":0})"));
    EXPECT_FALSE(await(api->listFiles(32)));

    // An address starting with two slashes has no scheme and gets https in front. Complete
    // addresses pass through unchanged, the http one included, and a null "normal" gives no
    // address.
    const std::pair<QByteArray, std::optional<QString>> plays[] = {
        {R"({"normal":{"url":"//play.example/v1.m3u8?sig=play-secret-1"}})",
         "https://play.example/v1.m3u8?sig=play-secret-1"},
        {R"({"normal":{"url":"https://play.example/v2?sig=play-secret-2"}})",
         "https://play.example/v2?sig=play-secret-2"},
        {R"({"normal":{"url":"http://play.example/v3?sig=play-secret-3"}})",
         "http://play.example/v3?sig=play-secret-3"},
        {R"({"normal":null})", std::nullopt},
    };
    for (const auto& [answer, expected] : plays) {
        server.on("GET", "/api/portal/getNewVlcVideoPlayUrl.action", HttpResponse::json(answer));
        EXPECT_EQ(await(api->link(31)), expected) << answer.toStdString();
    }
    EXPECT_EQ(server.requestsTo("/api/portal/getNewVlcVideoPlayUrl.action").value(0).query,
              "fileId=31&type=2");

    // videoUrl is preferred when both addresses are present, and downloadUrl is used when it
    // stands alone, completed with https in the same way. With neither there is no result.
    const std::pair<QByteArray, std::optional<QString>> infos[] = {
        {R"({"downloadUrl":"//dl.example/f?sig=download-secret","fileName":"a.mkv","fileType":"mkv"})",
         "https://dl.example/f?sig=download-secret"},
        {R"({"downloadUrl":"//dl.example/f?sig=download-secret","videoUrl":"https://v.example/s?sig=stream-secret",)"
         R"("fileName":"a.mkv","fileType":"mkv"})",
         "https://v.example/s?sig=stream-secret"},
        {R"({"fileName":"a.mkv","fileType":"mkv"})", std::nullopt},
    };
    for (const auto& [answer, expected] : infos) {
        server.on("GET", "/api/portal/getFileInfo.action", HttpResponse::json(answer));
        EXPECT_EQ(await(api->info(31)), expected) << answer.toStdString();
    }
    EXPECT_EQ(server.requestsTo("/api/portal/getFileInfo.action").value(0).query, "fileId=31");
    // Each text is the common part of its addresses: "play-secret" also finds "play-secret-1" to
    // "play-secret-3".
    expectNothingSecretLogged({"play-secret", "download-secret", "stream-secret"});
}

// Without the loopback permission a plain HTTP address is refused before anything is sent, for the
// sign-in and the listing alike.
TEST_F(Cloud189Client, RequestsGoOnlyToAcceptedHosts)
{
    serveLogin(configAnswer(), encryptAnswer(keys().spki));
    ORVX189Endpoints plain = endpoints();
    plain.allowPlainHttpOnLoopback = false;
    const auto api = std::make_shared<ORVX189DriveApi>(plain);
    EXPECT_FALSE(await(api->signIn(cloudUser, cloudPassword)).succeeded());
    EXPECT_FALSE(await(api->listFiles(-11)));
    // Counts requests of every kind, so the first GET of the sign-in is covered as well as the
    // posts.
    EXPECT_EQ(server.requestCount(), 0);
    // A refused request leaves no configuration to read, so it shows up in the log as the same
    // failure as an unreadable one.
    EXPECT_TRUE(log.contains("failed parse config"));
}

// The names of a listing's entries after its ".." entry.
QStringList listedNames(const DriveListing& listing)
{
    QStringList names;
    for (const ORVXFile& file : listing.files) {
        if (file.name != QLatin1String(".."))
            names.append(file.name);
    }
    return names;
}

// A listing answer of `folders` folders and `files` files, named in order, and its count.
QByteArray folderAnswer(int folders, int files, int count)
{
    // Folders are numbered from 100 and files from 1000, which keeps their identifiers apart for
    // up to 900 folders. For example, 2 folders and 3 files give d0 and d1 with 100 and 101, then
    // f0 to f2 with 1000 to 1002.
    QByteArray folderList;
    QByteArray fileList;
    for (int i = 0; i < folders; ++i)
        folderList += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(100 + i) +
                      R"(,"name":"d)" + QByteArray::number(i) + R"("})";
    for (int i = 0; i < files; ++i)
        fileList += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(1000 + i) +
                    R"(,"name":"f)" + QByteArray::number(i) + R"(","size":1})";
    // The count is passed separately from the entries, so an answer can claim more than it holds
    // or, with 0, claim nothing useful.
    return R"({"res_code":0,"fileListAO":{"count":)" + QByteArray::number(count) + R"(,"fileList":[)" +
           fileList + R"(],"folderList":[)" + folderList + "]}}";
}

TEST_F(Cloud189Client, AFolderThatCannotBeListedSaysWhy)
{
    using Kind = DriveFailure::Kind;
    // Each of the 2000 files in the first case takes at least 32 bytes, and with the commas they
    // come to at least 65,999 bytes, above this limit of 65,536.
    constexpr qint64 bound = 64 * 1024;
    const struct
    {
        const char* name;
        HttpResponse answer;
        bool unreachable;
        // The second value is the HTTP status, given where the server's status was the reason. An
        // answer that arrives well but holds no listing is serverFailed without one.
        DriveFailure failure;
    } cases[] = {
        {"too large", HttpResponse::json(folderAnswer(0, 2000, 2000)), false, {Kind::tooLarge}},
        {"no answer", HttpResponse::dropped(), true, {Kind::noAnswer}},
        {"not found",
         HttpResponse::make(404, "<html>gone</html>", "text/html"),
         false,
         {Kind::notFound, 404}},
        {"refused",
         HttpResponse::make(503, "<html>busy</html>", "text/html"),
         false,
         {Kind::serverFailed, 503}},
        {"not a listing", HttpResponse::json(R"({"res_code":0})"), false, {Kind::serverFailed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveLogin(configAnswer(), encryptAnswer(keys().spki));
        server.on("GET", "/api/open/file/listFiles.action", c.answer);
        ORVX189Endpoints where = endpoints();
        where.limits.maxBody = bound;
        // Listings come from the web host, so pointing it at a closed port means that no HTTP
        // status ever arrives.
        if (c.unreachable)
            where.web = QUrl(closedPortAddress());
        // A new provider for each case signs in again and remembers no folders from the case
        // before.
        const auto provider = std::make_shared<ORVX189DriveFileProvider>(where);
        const DriveListing listing = await(provider->listFolder(QStringLiteral("/")));
        EXPECT_EQ(listing.failure, c.failure);
        EXPECT_TRUE(listing.files.isEmpty());
    }
}

TEST_F(Cloud189Client, APageHoldsAtMostWhatWasAskedAndSaysWhenTheFolderHoldsMore)
{
    const struct
    {
        const char* name;
        QByteArray answer;
        // These two are the entries expected after any cutting, not the numbers the server sent.
        int folders;
        int files;
        // An answer holding as many entries as its count is whole and is kept beyond the page of
        // 60, up to maxListedEntries. Otherwise it is cut to 60 with folders first: 10 folders and
        // 990 files of 5000 become 10 and 50, while 70 folders become 60 and leave no room for
        // files. An answer of 60 entries with a count of 75 needs no cutting but is still marked
        // cutShort.
        DriveListExtent extent;
    } cases[] = {
        {"whole", folderAnswer(2, 3, 5), 2, 3, DriveListExtent::whole},
        {"the folder holds more than a page", folderAnswer(10, 50, 75), 10, 50, DriveListExtent::cutShort},
        {"longer than asked", folderAnswer(10, 990, 5000), 10, 50, DriveListExtent::cutShort},
        {"folders alone longer than asked", folderAnswer(70, 5, 5000), 60, 0, DriveListExtent::cutShort},
        {"longer than asked, without a count", folderAnswer(10, 990, 0), 10, 50, DriveListExtent::cutShort},
        // A server that sends the whole folder at once, as its count says.
        {"the whole folder in one answer", folderAnswer(10, 990, 1000), 10, 990, DriveListExtent::whole},
        {"folders alone, the whole folder", folderAnswer(70, 5, 75), 70, 5, DriveListExtent::whole},
        {"the whole folder past the cap", folderAnswer(10, int(maxListedEntries), int(maxListedEntries) + 10),
         10, int(maxListedEntries) - 10, DriveListExtent::cutShort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveLogin(configAnswer(), encryptAnswer(keys().spki));
        server.on("GET", "/api/open/file/listFiles.action", HttpResponse::json(c.answer));
        const auto provider = std::make_shared<ORVX189DriveFileProvider>(endpoints());
        const DriveListing listing = await(provider->listFolder(QStringLiteral("/")));
        ASSERT_FALSE(listing.failure);
        // Folders come before files, each in the order the server sent them, so cutting must take
        // entries from the end of this sequence.
        QStringList expected;
        for (int i = 0; i < c.folders; ++i)
            expected.append(QStringLiteral("d%1").arg(i));
        for (int i = 0; i < c.files; ++i)
            expected.append(QStringLiteral("f%1").arg(i));
        EXPECT_EQ(listedNames(listing), expected);
        EXPECT_EQ(listing.extent, c.extent);
        // Requests from earlier cases are still in the server's list, so the last one belongs to
        // this case. The page size asked for stays 60 even where the server sends more.
        EXPECT_EQ(
            server.requestsTo("/api/open/file/listFiles.action").last().urlQuery().queryItemValue("pageSize"),
            "60");
    }
}

} // namespace
} // namespace orvane::test
